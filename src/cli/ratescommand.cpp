// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "core/currencies/commandlinetexts.h"
#include "core/currencies/currency.h"
#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/pastdays/dayratetext.h"
#include "core/pastdays/pairconversion.h"
#include "platform/regional.h"

#include <algorithm>

namespace solvano::cli {
namespace {

// Prints a table with one rate for each known currency, for today or for a given past day.
// ratesCommand() chooses the source, todayRow() or pastRow() turns each currency into a Row, and
// printTable() lays the rows out once all are known, because the column widths depend on them. A
// missing rate does not end the command: its reason travels in the row and is printed after the
// table.
struct Row {
    QString code;
    QString name;
    QString rate;
    QString day;
    QString origin;
    QString reason; // why there is no rate, for standard error
};

// A fixed rate's day is the euro's, told by its origin, not in the day
// column.
Row rowOf(const Currency &currency, const RateInUse &rate) {
    Row row{QString(currency.code), QString(currency.name), rate.text, {}, {}, {}};
    // Where the day is left empty, printTable() shows a dash.
    if (rate.used.kind != RateUsed::Kind::Fixed && rate.used.day.isValid())
        row.day = dayText(rate.used.day, DayStyle::Iso);
    row.origin = shortOriginText(rate);
    return row;
}

Row todayRow(const Currency &currency, const TodayRates &rates, const Setup &setup) {
    Row row = rowOf(currency, todayRate(QString(currency.code), rates));
    // An empty rate text is the sign that today's rates have nothing for this currency.
    if (row.rate.isEmpty())
        row.reason = commandLineText(CommandLineText::NoRateYet, setup.language)
                         .arg(QString(currency.name), QString(currency.code));
    return row;
}

// The result holds either a rate or the reason for its absence. Without a rate the row is built
// from a default RateInUse, so the currency still appears in the table.
Row pastRow(const Currency &currency, QDate day, const HistorySnapshot &history,
            const Setup &setup) {
    const DayRateResult result = rateOnDay(QString(currency.code), day, history, setup.today);
    if (const auto *none = std::get_if<NoDayRate>(&result)) {
        Row row = rowOf(currency, RateInUse{});
        row.reason = noRateText(*none, setup.language, DayStyle::Iso);
        return row;
    }
    return rowOf(currency, pastRate(std::get<DayRate>(result)));
}

// A header row, then one row a currency; the reasons for the rates missing
// follow on standard error.
void printTable(const std::vector<Row> &rows) {
    const Row header{QStringLiteral("CODE"), QStringLiteral("NAME"),   QStringLiteral("RATE"),
                     QStringLiteral("DAY"),  QStringLiteral("ORIGIN"), {}};
    // Widths start from the headings, so a column is never narrower than its title: codes of three
    // letters still get the four characters of "CODE".
    qsizetype codeWidth = header.code.size();
    qsizetype nameWidth = header.name.size();
    qsizetype rateWidth = header.rate.size();
    for (const Row &row : rows) {
        codeWidth = std::max(codeWidth, row.code.size());
        nameWidth = std::max(nameWidth, row.name.size());
        rateWidth = std::max(rateWidth, row.rate.size());
    }
    auto print = [&](const Row &row) {
        const QString rate = row.rate.isEmpty() ? QStringLiteral("-") : row.rate;
        const QString day = row.day.isEmpty() ? QStringLiteral("-") : row.day;
        // The day is padded to 10, the length of a date such as 2024-01-31. The origin comes last
        // and needs no padding.
        printOut(QStringLiteral("%1  %2  %3  %4  %5")
                     .arg(row.code.leftJustified(codeWidth), row.name.leftJustified(nameWidth),
                          rate.rightJustified(rateWidth), day.leftJustified(10), row.origin));
    };
    print(header);
    for (const Row &row : rows)
        print(row);
    // A pass of its own, so that the reasons do not break up the rows.
    for (const Row &row : rows) {
        if (!row.reason.isEmpty())
            printError(row.reason);
    }
}

} // namespace

int ratesCommand(QStringList arguments) {
    const QStringList operands = takeOperands(arguments);
    if (takeFlag(arguments, {"-h", "--help"})) {
        printHelp(CommandLineText::RatesHelp);
        return Done;
    }
    const std::optional<QDate> day = takeDayOption(arguments);
    refuseOptions(arguments, QStringLiteral("rates"));
    arguments += operands;
    // The command takes no operands; the message quotes the first one given.
    if (!arguments.isEmpty())
        throw UsageError(sentence(CommandLineText::RatesArgument).arg(shownInput(arguments[0])));
    const Setup setup = readSetup();
    setRateSources(SettingsStore().sources());

    std::vector<Row> rows;
    // Today given as a day takes the other branch and is answered from the current rates.
    if (day && *day != setup.today) {
        QStringList codes;
        for (const Currency &currency : currencies())
            codes << QString(currency.code);
        // One read covers all currencies, with the same day as both ends of the span.
        const HistorySnapshot history = HistoryStore().snapshot(codes, *day, *day);
        for (const Currency &currency : currencies())
            rows.push_back(pastRow(currency, *day, history, setup));
    } else {
        const TodayRates rates = currentRates(setup);
        for (const Currency &currency : currencies())
            rows.push_back(todayRow(currency, rates, setup));
    }
    printTable(rows);
    // Missing rates have been reported but leave the status at Done.
    return Done;
}

} // namespace solvano::cli
