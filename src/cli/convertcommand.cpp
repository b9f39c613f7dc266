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
#include <cstring>

namespace solvano::cli {
namespace {

// Answers currency conversions, either a single one given on the command line or a batch read from
// standard input. Both ways parse words into a ConversionRequest, set its day, and pass it to
// convert() with today's rates or a HistorySnapshot. Rate sources are set before rates or history
// are read. A failure of a conversion becomes a sentence through failureText(), so one bad line of
// a batch does not stop the others. Batch gathers parsed lines into blocks, answers each block in
// input order, and keeps one exit status across all of them.
struct Answer {
    QString line;
    QString failure;
};

// Quiet gives the bare result; otherwise the amount as requested, both currencies and the rates
// used stand around it.
QString answerLine(const ConversionRequest &request, const PairConversion &conversion,
                   const Setup &setup, bool quiet) {
    if (quiet)
        return conversion.result;
    // The texts go in through one arg() call, so a percent sign inside one of them is not taken
    // for a place marker.
    return QStringLiteral("%1 %2 = %3 %4 (%5)")
        .arg(request.amount, request.from, conversion.result, request.to,
             ratesUsedText(conversion.rates, setup.language, DayStyle::Iso));
}

// Answers one request; the reason of a failure in the program's language.
PairConversion convert(const ConversionRequest &request, const Setup &setup,
                       const TodayRates &todayRates, const HistorySnapshot &history) {
    // This branch dereferences request.day, so it relies on usesHistory() being true only for a
    // request that has a day.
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
    // The typed amount is read and rounded again on its own. If that throws, the typed amount was
    // the one too large; if it passes, the overflow came while converting, and the message names
    // both currencies as well.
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

// Rethrows the stored exception to sort it by type, so that convertOne() and Batch share one set
// of messages. The specific handlers stand before the one for Error because handlers are tried in
// order. An exception of a type not caught here leaves this function.
QString failureText(const std::exception_ptr &failure, const ConversionRequest &request,
                    const Setup &setup) {
    try {
        std::rethrow_exception(failure);
    } catch (const MathError &error) {
        // Overflow is told apart by its message text alone, so this literal must stay equal to the
        // one thrown.
        if (error.message() == QLatin1String("Floating point overflow"))
            return overflowText(request);
        return error.message();
    } catch (const NoRateError &error) {
        return noRateText(error.why, setup.language, DayStyle::Iso);
    } catch (const MissingRateError &error) {
        // The lookup can give null; the message then has an empty code beside the currency's name.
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
    // Today given as an explicit day counts as no past day, so it is answered from the current
    // rates.
    const bool past = day && *day != setup.today;
    ConversionRequest request =
        parseRequest(words, past, nameChoices(setup.stored, setup.language));
    // The day is not among the parsed words; convert() reads it from the request to choose between
    // history and today's rates.
    request.day = day;
    setRateSources(SettingsStore().sources());
    HistorySnapshot history;
    if (past)
        history = HistoryStore().snapshot({request.from, request.to}, *day, *day);
    // Only today's answer reads the newest day held.
    const TodayRates rates = past ? TodayRates{} : currentRates(setup);
    // Only the conversion and its printing are covered here. An exception from parsing, the
    // settings or the store has already gone to the caller.
    try {
        printOut(answerLine(request, convert(request, setup, rates, history), setup, quiet));
        return Done;
    } catch (const UsageError &) {
        // Passed on unchanged, so that the caller sees a usage error as such and not as the status
        // Failed.
        throw;
    } catch (...) {
        printError(failureText(std::current_exception(), request, setup));
        return Failed;
    }
}

// One input line that needs an answer. Without a request, parsing failed and `failure` has the
// reason; with one, `failure` stays empty unless answerBlock() cannot convert it.
struct BatchLine {
    int number;
    std::optional<ConversionRequest> request;
    QString failure;
};

// Lines are answered a block at a time, each block's past days read from
// the store in one read, so that a batch of any length holds one block.
constexpr std::size_t kBatchBlockLines = 4096;

// Standard input a line at a time, without its line break.
class InputLines {
public:
    // Gives false only at the end of input with nothing collected, so a last line without a line
    // break still counts: "ab\n\ncd" gives "ab", an empty line, "cd", then false. A line longer
    // than the chunk is put together over several reads.
    bool next(QByteArray &line) {
        line.clear();
        for (;;) {
            // Both start at zero, so the first call reads at once; later reads happen only when
            // the chunk is used up.
            if (at_ == size_) {
                size_ = std::fread(chunk_, 1, sizeof chunk_, stdin);
                at_ = 0;
                if (size_ == 0)
                    return !line.isEmpty();
            }
            const char *start = chunk_ + at_;
            const void *end = std::memchr(start, '\n', size_ - at_);
            if (end) {
                const std::size_t length = std::size_t(static_cast<const char *>(end) - start);
                line.append(start, qsizetype(length));
                // The extra one steps over the line break itself.
                at_ += length + 1;
                return true;
            }
            line.append(start, qsizetype(size_ - at_));
            at_ = size_;
        }
    }

private:
    char chunk_[65536];
    std::size_t at_ = 0;
    std::size_t size_ = 0;
};

class Batch {
public:
    // The setup is read once, so every line of the batch is measured against the same "today".
    Batch(std::optional<QDate> day, bool quiet) : setup_(readSetup()), day_(day), quiet_(quiet) {
        setRateSources(SettingsStore().sources());
    }

    int run() {
        InputLines input;
        QByteArray text;
        int number = 0;
        while (input.next(text)) {
            // Blank lines and # lines count too, so the number in a message is the line's place in
            // the input.
            ++number;
            const QString line = QString::fromUtf8(text).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            lines_.push_back(parsed(number, line));
            if (lines_.size() == kBatchBlockLines)
                answerBlock();
        }
        // Answers what is left after the last full block: 5000 requests make one block of 4096 and
        // this one of 904. With no lines left it writes nothing.
        answerBlock();
        return status_;
    }

private:
    // Keeps an Error in the line instead of letting it out, so the reading goes on and the message
    // comes out in its turn.
    BatchLine parsed(int number, const QString &text) {
        BatchLine line{number, std::nullopt, {}};
        try {
            QStringList words = conversionWords(text);
            std::optional<QDate> lineDay = day_;
            // A day at the start of a line takes precedence over the day given for the whole
            // batch, and is removed so that parseRequest() sees only the conversion.
            if (const std::optional<QDate> given = isoDay(words[0])) {
                lineDay = given;
                words.removeFirst();
            }
            const bool past = lineDay && *lineDay != setup_.today;
            ConversionRequest request =
                parseRequest(words, past, nameChoices(setup_.stored, setup_.language));
            request.day = lineDay;
            line.request = request;
        } catch (const Error &error) {
            line.failure = error.message();
        }
        return line;
    }

    // The block's past days in one read of the store, today's rates once.
    void answerBlock() {
        // The first pass collects the currencies and the span of past days. An invalid QDate means
        // none seen yet: lines for the 5th, 2nd and 9th of a month end with first at the 2nd and
        // last at the 9th.
        QStringList codes;
        QDate first;
        QDate last;
        bool anyToday = false;
        for (const BatchLine &line : lines_) {
            if (!line.request)
                continue;
            const std::optional<QDate> &lineDay = line.request->day;
            if (!lineDay || *lineDay == setup_.today) {
                anyToday = true;
                continue;
            }
            codes << line.request->from << line.request->to;
            first = first.isValid() ? std::min(first, *lineDay) : *lineDay;
            last = last.isValid() ? std::max(last, *lineDay) : *lineDay;
        }
        codes.removeDuplicates();
        HistorySnapshot history;
        // The store is opened by the first block that has a past day and kept for later blocks; a
        // batch without past days does not open it.
        if (first.isValid()) {
            if (!store_)
                store_.emplace();
            history = store_->snapshot(codes, first, last);
        }
        // Fetched when a block first needs them, then reused, so all lines for today are answered
        // from the same rates.
        if (anyToday && !rates_)
            rates_ = currentRates(setup_);
        // The empty rates serve while no line so far has asked for today; past days are answered
        // from the history.
        const TodayRates &rates = rates_ ? *rates_ : noRates_;

        QByteArray output;
        for (BatchLine &line : lines_) {
            if (line.request) {
                try {
                    // The answer is complete before anything is appended, so a conversion that
                    // throws leaves no partial text in the output.
                    output +=
                        terminalText(answerLine(*line.request,
                                                convert(*line.request, setup_, rates, history),
                                                setup_, quiet_))
                            .toUtf8();
                } catch (...) {
                    line.failure = failureText(std::current_exception(), *line.request, setup_);
                }
            }
            // A failed line still gets its line break, so the output has one line for each
            // request, empty where there is no answer.
            output += '\n';
            if (!line.failure.isEmpty()) {
                status_ = Failed;
                // The answers gathered so far are written before the message, and the buffer is
                // then emptied so that they are not written twice.
                std::fwrite(output.constData(), 1, std::size_t(output.size()), stdout);
                output.clear();
                // The failure text is put in last, so a percent sign in it cannot be taken for a
                // marker still to be filled.
                printError(sentence(CommandLineText::BatchLine).arg(line.number).arg(line.failure));
            }
        }
        std::fwrite(output.constData(), 1, std::size_t(output.size()), stdout);
        lines_.clear();
    }

    const Setup setup_;
    const std::optional<QDate> day_;
    const bool quiet_;
    std::vector<BatchLine> lines_;
    std::optional<HistoryStore> store_;
    std::optional<TodayRates> rates_;
    const TodayRates noRates_{};
    // Once a line has failed this stays Failed, even if later lines succeed.
    int status_ = Done;
};

int convertBatch(std::optional<QDate> day, bool quiet) {
    return Batch(day, quiet).run();
}

} // namespace

// Operands are set aside while the options are taken and leftovers refused, then put back as the
// words to convert. Help is looked for first, so it is shown even beside an option that would be
// refused.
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
        // A batch takes its requests from standard input alone, so words beside --batch are
        // refused.
        if (!arguments.isEmpty())
            throw UsageError(sentence(CommandLineText::BatchArguments));
        return convertBatch(day, quiet);
    }
    return convertOne(arguments, day, quiet);
}

} // namespace solvano::cli
