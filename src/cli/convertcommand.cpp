// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "cli/conversionrequest.h"
#include "core/currencies/amounttext.h"
#include "core/currencies/commandlinetexts.h"
#include "core/currencies/currency.h"
#include "core/currencies/isoday.h"
#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/pastdays/dayratetext.h"
#include "core/pastdays/pairconversion.h"
#include "platform/numtext.h"
#include "platform/real48.h"
#include "platform/regional.h"

#include <algorithm>
#include <cstdio>

namespace solvano::cli {
namespace {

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
        return sentence(CommandLineText::AmountTooLarge).arg(shownInput(request.amount));
    return sentence(CommandLineText::AmountTooLargeIn)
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
        const Currency *currency = findCurrency(error.currencyName);
        return commandLineText(CommandLineText::NoRateYet, setup.language)
            .arg(error.currencyName, currency ? QString(currency->code) : QString());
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
            printError(sentence(CommandLineText::BatchLine).arg(line.number).arg(line.failure));
        }
    }
    std::fwrite(output.constData(), 1, std::size_t(output.size()), stdout);
    return status;
}

} // namespace

int convertCommand(QStringList arguments) {
    const QStringList operands = takeOperands(arguments);
    if (takeFlag(arguments, {"-h", "--help"})) {
        printHelp(CommandLineText::ConvertHelp);
        return Done;
    }
    const bool quiet = takeFlag(arguments, {"-q", "--quiet"});
    const bool batch = takeFlag(arguments, {"--batch"});
    const std::optional<QDate> day = takeDayOption(arguments);
    refuseOptions(arguments, QStringLiteral("convert"));
    arguments += operands;
    if (batch) {
        if (!arguments.isEmpty())
            throw UsageError(sentence(CommandLineText::BatchArguments));
        return convertBatch(day, quiet);
    }
    return convertOne(arguments, day, quiet);
}

} // namespace solvano::cli
