// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "core/currencies/currency.h"
#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/pastdays/dayratetext.h"
#include "core/pastdays/pairconversion.h"
#include "platform/regional.h"

#include <algorithm>

namespace solvano::cli {
namespace {

const char *const kHelp = R"(Usage: solvano rates [--on YYYY-MM-DD]

Prints the program's 52 currencies as a table: code, name, units per euro,
the day of the rate and where it came from. Without --on, or with today,
today's rates as every face uses them: the saved ones, or the newest day
the store of past rates holds when they follow the ECB and are older; a
past day takes the ECB's history and the fixed rates.

  --on YYYY-MM-DD  the day of the rates
  -h, --help       show this help

Exit status: 0 done, 1 the history cannot be read, 2 a wrong command line.)";

struct Row {
    QString code;
    QString name;
    QString rate;
    QString day;
    QString origin;
};

// A fixed rate's day is the euro's, told in its words, not in the day column.
Row rowOf(const Currency &currency, const RateInUse &rate, const Setup &setup) {
    Row row{QString(currency.code), QString(currency.name), rate.text, {}, {}};
    if (rate.used.kind != RateUsed::Kind::Fixed && rate.used.day.isValid())
        row.day = dayText(rate.used.day, DayStyle::Iso);
    row.origin = ratesUsedText({rate.used}, setup.language, DayStyle::Iso);
    return row;
}

Row pastRow(const Currency &currency, QDate day, const HistorySnapshot &history,
            const Setup &setup) {
    Row row{QString(currency.code), QString(currency.name), {}, {}, {}};
    const DayRateResult result = rateOnDay(row.code, day, history, setup.today);
    if (const auto *none = std::get_if<NoDayRate>(&result)) {
        row.origin = noRateText(*none, setup.language, DayStyle::Iso);
        return row;
    }
    return rowOf(currency, pastRate(std::get<DayRate>(result)), setup);
}

void printTable(const std::vector<Row> &rows) {
    qsizetype nameWidth = 0;
    qsizetype rateWidth = 0;
    for (const Row &row : rows) {
        nameWidth = std::max(nameWidth, row.name.size());
        rateWidth = std::max(rateWidth, row.rate.size());
    }
    for (const Row &row : rows) {
        const QString rate = row.rate.isEmpty() ? QStringLiteral("-") : row.rate;
        const QString day = row.day.isEmpty() ? QStringLiteral("-") : row.day;
        printOut(QStringLiteral("%1  %2  %3  %4  %5")
                     .arg(row.code, row.name.leftJustified(nameWidth),
                          rate.rightJustified(std::max<qsizetype>(rateWidth, 1)),
                          day.leftJustified(10), row.origin));
    }
}

} // namespace

int ratesCommand(QStringList arguments) {
    const QStringList operands = takeOperands(arguments);
    if (takeFlag(arguments, {"-h", "--help"})) {
        printHelp(kHelp);
        return Done;
    }
    const std::optional<QDate> day = takeDayOption(arguments);
    refuseOptions(arguments, QStringLiteral("rates"));
    arguments += operands;
    if (!arguments.isEmpty())
        throw UsageError(
            QStringLiteral("rates takes no argument but --on: '%1'").arg(shownInput(arguments[0])));
    const Setup setup = readSetup();
    setRateSources(SettingsStore().sources());

    std::vector<Row> rows;
    if (day && *day != setup.today) {
        QStringList codes;
        for (const Currency &currency : currencies())
            codes << QString(currency.code);
        const HistorySnapshot history = HistoryStore().snapshot(codes, *day, *day);
        for (const Currency &currency : currencies())
            rows.push_back(pastRow(currency, *day, history, setup));
    } else {
        const TodayRates rates = currentRates(setup);
        for (const Currency &currency : currencies())
            rows.push_back(rowOf(currency, todayRate(QString(currency.code), rates), setup));
    }
    printTable(rows);
    return Done;
}

} // namespace solvano::cli
