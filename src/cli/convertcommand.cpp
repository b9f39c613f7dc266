// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "cli/conversionrequest.h"
#include "core/amounttext.h"
#include "core/dayratetext.h"
#include "core/historystore.h"
#include "core/pairconversion.h"
#include "core/sources.h"
#include "platform/numtext.h"
#include "platform/real48.h"
#include "platform/regional.h"

#include <algorithm>
#include <cstdio>

namespace solvano::cli {
namespace {

const char *const kHelp = R"(Usage: solvano convert [--on YYYY-MM-DD] [-q] AMOUNT FROM [TO]
       solvano convert --batch [--on YYYY-MM-DD] [-q] < LINES

Converts AMOUNT from the currency FROM into TO (the euro when left out).
FROM and TO are ISO codes in any letter case (usd) or names exactly
("USA Dollars"). Without --on, or with today, today's rates are used, as
the main window uses them: the main window's pair with its saved factor,
any other pair with the saved rates, or with the newest day the store of
past rates holds when the saved rates follow the ECB and are older; nothing
is written. A past day takes the ECB's rate of its latest
publication on or before that day, and the fixed rate of a currency the
euro replaced from its euro day. Past days also take the other codes the
ECB's history holds (RUB, ROL, TRL).

  --on YYYY-MM-DD  the day of the rates
  -q, --quiet      print the converted amount alone
  --batch          read lines "[YYYY-MM-DD] AMOUNT FROM [TO]" from standard
                   input and print one line for each, in order; blank lines
                   and lines starting with # print nothing; a line that fails
                   prints an empty line and its reason on standard error
  -h, --help       show this help

An amount has one decimal mark, a dot or a comma, and no grouping.
Exit status: 0 done, 1 a rate is missing, 2 a wrong command line.)";

struct Answer {
    QString line;
    QString failure;
};

QString answerLine(const ConversionRequest &request, const PairConversion &conversion,
                   const Setup &setup, bool quiet) {
    if (quiet)
        return conversion.result;
    return QStringLiteral("%1 %2 = %3 %4 (%5)")
        .arg(request.amount, request.from, conversion.result, request.to,
             ratesUsedText(conversion.rates, setup.language, DayStyle::Iso));
}

// Answers one request; the reason of a failure in the program's language.
PairConversion convert(const ConversionRequest &request, const Setup &setup,
                       const TodayRates &todayRates, const HistorySnapshot &history) {
    if (usesHistory(request, setup.today)) {
        checkCodesHeld(request, history);
        return convertOnDay(request.amount, request.from, request.to, *request.day, history,
                            setup.today);
    }
    return convertToday(request.amount, request.from, request.to, todayRates);
}

// Which amount passed the range of the program's reals: the one typed, or
// the one it converts into.
QString overflowText(const ConversionRequest &request) {
    bool typedFits = true;
    try {
        roundToReal48(strToFloat(request.amount, QLatin1Char('.')));
    } catch (const Error &) {
        typedFits = false;
    }
    if (!typedFits)
        return QStringLiteral(
                   "The amount %1 is too large: the program's numbers end at about 1.7e38")
            .arg(shownInput(request.amount));
    return QStringLiteral("The amount %1 %2 is too large in %3: the program's numbers end at about "
                          "1.7e38")
        .arg(shownInput(request.amount), request.from, request.to);
}

QString failureText(const std::exception_ptr &failure, const ConversionRequest &request,
                    const Setup &setup) {
    try {
        std::rethrow_exception(failure);
    } catch (const MathError &error) {
        if (error.message() == QLatin1String("Floating point overflow"))
            return overflowText(request);
        return error.message();
    } catch (const NoRateError &error) {
        return noRateText(error.why, setup.language, DayStyle::Iso);
    } catch (const MissingRateError &error) {
        return error.message() + QStringLiteral(": \"solvano update\" brings the ECB's rates");
    } catch (const Error &error) {
        return error.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory");
    }
}

int convertOne(const QStringList &arguments, std::optional<QDate> day, bool quiet) {
    const Setup setup = readSetup();
    const QStringList words = conversionWords(arguments.join(u' '));
    const bool past = day && *day != setup.today;
    ConversionRequest request =
        parseRequest(words, past, nameChoices(setup.stored, setup.language));
    request.day = day;
    setRateSources(SettingsStore().sources());
    HistorySnapshot history;
    if (past)
        history = HistoryStore().snapshot({request.from, request.to}, *day, *day);
    // Only today's answer reads the newest day held.
    const TodayRates rates = past ? TodayRates{} : currentRates(setup);
    try {
        printOut(answerLine(request, convert(request, setup, rates, history), setup, quiet));
        return Done;
    } catch (const UsageError &) {
        throw;
    } catch (...) {
        printError(failureText(std::current_exception(), request, setup));
        return Failed;
    }
}

struct BatchLine {
    int number;
    std::optional<ConversionRequest> request;
    QString failure;
};

int convertBatch(std::optional<QDate> day, bool quiet) {
    const Setup setup = readSetup();
    QByteArray input;
    char chunk[65536];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;)
        input.append(chunk, qsizetype(read));

    // Every line is read first, so that the history is read once for all.
    std::vector<BatchLine> lines;
    QStringList codes;
    QDate first;
    QDate last;
    bool anyToday = false;
    int number = 0;
    for (qsizetype start = 0; start < input.size();) {
        qsizetype end = input.indexOf('\n', start);
        if (end < 0)
            end = input.size();
        const QString text =
            QString::fromUtf8(QByteArrayView(input).sliced(start, end - start)).trimmed();
        start = end + 1;
        ++number;
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        BatchLine line{number, std::nullopt, {}};
        try {
            QStringList words = conversionWords(text);
            std::optional<QDate> lineDay = day;
            if (const std::optional<QDate> given = isoDay(words[0])) {
                lineDay = given;
                words.removeFirst();
            }
            const bool past = lineDay && *lineDay != setup.today;
            ConversionRequest request =
                parseRequest(words, past, nameChoices(setup.stored, setup.language));
            request.day = lineDay;
            anyToday = anyToday || !past;
            if (past) {
                codes << request.from << request.to;
                first = first.isValid() ? std::min(first, *lineDay) : *lineDay;
                last = last.isValid() ? std::max(last, *lineDay) : *lineDay;
            }
            line.request = request;
        } catch (const Error &error) {
            line.failure = error.message();
        }
        lines.push_back(std::move(line));
    }

    setRateSources(SettingsStore().sources());
    codes.removeDuplicates();
    HistorySnapshot history;
    if (first.isValid())
        history = HistoryStore().snapshot(codes, first, last);
    const TodayRates rates = anyToday ? currentRates(setup) : TodayRates{};

    int status = Done;
    QByteArray output;
    for (BatchLine &line : lines) {
        if (line.request) {
            try {
                output += terminalText(answerLine(*line.request,
                                                  convert(*line.request, setup, rates, history),
                                                  setup, quiet))
                              .toUtf8();
            } catch (...) {
                line.failure = failureText(std::current_exception(), *line.request, setup);
            }
        }
        output += '\n';
        if (!line.failure.isEmpty()) {
            status = Failed;
            std::fwrite(output.constData(), 1, std::size_t(output.size()), stdout);
            output.clear();
            printError(QStringLiteral("line %1: %2").arg(line.number).arg(line.failure));
        }
    }
    std::fwrite(output.constData(), 1, std::size_t(output.size()), stdout);
    return status;
}

} // namespace

int convertCommand(QStringList arguments) {
    const QStringList operands = takeOperands(arguments);
    if (takeFlag(arguments, {"-h", "--help"})) {
        printHelp(kHelp);
        return Done;
    }
    const bool quiet = takeFlag(arguments, {"-q", "--quiet"});
    const bool batch = takeFlag(arguments, {"--batch"});
    const std::optional<QDate> day = takeDayOption(arguments);
    refuseOptions(arguments, QStringLiteral("convert"));
    arguments += operands;
    if (batch) {
        if (!arguments.isEmpty())
            throw UsageError(QStringLiteral("convert --batch reads its conversions from standard "
                                            "input, not from the command line"));
        return convertBatch(day, quiet);
    }
    return convertOne(arguments, day, quiet);
}

} // namespace solvano::cli
