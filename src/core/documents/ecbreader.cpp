// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/ecbreader.h"

#include "core/currencies/boundedtext.h"
#include "core/currencies/currency.h"
#include "core/currencies/downloadedrate.h"
#include "core/currencies/ecbcalendar.h"
#include "core/currencies/isoday.h"
#include "core/documents/ecbxml.h"
#include "core/documents/linestore.h"
#include "core/documents/ratereaders.h"
#include "platform/numtext.h"

#include <QDate>
#include <QIODevice>
#include <QMap>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace solvano {
namespace {

// The rate fields the ECB fills, in the fields' order: all but the peso's.
constexpr std::size_t kEcbFieldCount = 5;
const std::array<QLatin1StringView, kEcbFieldCount> &ecbFieldCodes() {
    static const std::array<QLatin1StringView, kEcbFieldCount> codes = [] {
        std::array<QLatin1StringView, kEcbFieldCount> found{};
        std::size_t next = 0;
        for (const Currency *currency : fieldCurrencies()) {
            if (currency->field.fromEcb)
                found.at(next++) = currency->code;
        }
        return found;
    }();
    return codes;
}

// The lines as one stream, each but the last followed by a line feed: the
// store holds every byte as one character and drops only the breaks, so this
// gives the parser the document piece by piece, without a joined copy.
//
// The parser keeps white space between two pieces of markup whole, two bytes
// a character: 64 MiB of line breaks would cost it 128 MiB and more. A long
// run of empty lines is given as one line break, which means the same to
// the parser anywhere in a document; the lines it stands for are counted,
// so that a message still names the document's line.
class LineStream : public QIODevice {
public:
    explicit LineStream(const LineStore &lines) : lines_(lines) {
        open(QIODevice::ReadOnly);
        for (int i = 0; i < lines_.count(); ++i)
            remaining_ += lines_.lineView(i).size() + (i > 0 ? 1 : 0);
    }

    bool isSequential() const override { return true; }
    // Never none before the end: the parser waits for more of a device that
    // is not at its end.
    qint64 bytesAvailable() const override {
        const qint64 left = line_ < lines_.count() ? qMax<qint64>(remaining_, 1) : 0;
        return left + QIODevice::bytesAvailable();
    }

    // The document's line of the parser's line `streamLine` (both from 1).
    qint64 documentLine(qint64 streamLine) const {
        qint64 line = streamLine;
        for (const Skip &skip : skips_) {
            if (skip.afterBreaks >= streamLine)
                break;
            line += skip.lines;
        }
        return line;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        qint64 copied = 0;
        while (copied < maxSize && line_ < lines_.count()) {
            if (needBreak_) {
                data[copied++] = '\n';
                ++breaks_;
                needBreak_ = false;
                continue;
            }
            if (offset_ == 0 && line_ >= checkedUpTo_) {
                skipEmptyRun();
                continue; // the break a skipped run leaves comes first
            }
            const QByteArrayView text = lines_.lineView(line_);
            const qint64 count = qMin<qint64>(maxSize - copied, text.size() - offset_);
            std::memcpy(data + copied, text.data() + offset_, static_cast<std::size_t>(count));
            copied += count;
            offset_ += count;
            if (offset_ == text.size()) {
                ++line_;
                offset_ = 0;
                needBreak_ = line_ < lines_.count();
            }
        }
        remaining_ -= copied;
        return copied;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Fewer empty lines in a row are given as they are.
    static constexpr int kShortestSkippedRun = 64;

    struct Skip {
        qint64 afterBreaks; // line breaks given before the run
        qint64 lines;       // the run's lines, each one line break fewer
    };

    // At the start of an empty line: a long run of them goes by as one line
    // break.
    void skipEmptyRun() {
        int end = line_;
        while (end < lines_.count() && lines_.lineView(end).isEmpty())
            ++end;
        checkedUpTo_ = qMax(end, line_ + 1);
        const int run = end - line_;
        if (run < kShortestSkippedRun)
            return;
        // Of the breaks before each line of the run and before the line after
        // it one is given; a run at the end has no line after it. A run at
        // the start gives its one break still, so that a document's start
        // stays where it was.
        if (line_ == 0) {
            skips_.push_back({0, run - 1});
            remaining_ -= run - 1;
            needBreak_ = end < lines_.count();
        } else {
            skips_.push_back({breaks_, run});
            remaining_ -= run - (end == lines_.count() ? 1 : 0);
            needBreak_ = false;
        }
        line_ = end;
    }

    const LineStore &lines_;
    int line_ = 0;
    qint64 offset_ = 0;
    bool needBreak_ = false;
    qint64 remaining_ = 0;
    qint64 breaks_ = 0;
    int checkedUpTo_ = 0; // lines before this one were looked at for runs
    std::vector<Skip> skips_;
};

bool isBlank(const LineStore &lines) {
    for (int i = 0; i < lines.count(); ++i) {
        if (!lines.lineView(i).trimmed().isEmpty())
            return false;
    }
    return true;
}

bool hasField(const QString &code) {
    const auto &codes = ecbFieldCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The five with a field and the ECB's others, as the ECB writes their codes;
// never the peso, which has a field the ECB does not fill, nor a currency
// with a fixed rate.
bool isKnown(const QString &code) {
    if (hasField(code))
        return true;
    const Currency *currency = findCurrencyByCode(code);
    return currency && currency->rate == Currency::Rate::Ecb && currency->code == code;
}

// The newest day's `time` and its rates by currency, the first of each
// currency counting; a day whose `time` is no date is kept to be named. A
// currency the program does not know, or one with a fixed rate, is not even
// kept.
struct Day {
    bool found = false;
    QString time;
    std::optional<QDate> date;
    QMap<QString, QString> rates; // by code, so they are written in that order
};

class NewestDay : public EcbXmlDays {
public:
    void beginDay(QStringView time, qint64, bool nested) override {
        if (nested)
            return;
        open_ = Day{true, time.toString(), isoDay(time), {}};
        inDay_ = true;
    }
    void rate(QStringView currency, std::optional<QStringView> rate, qint64) override {
        const QString code = currency.toString();
        if (inDay_ && rate && isKnown(code) && !open_.rates.contains(code))
            open_.rates.insert(code, rate->toString());
    }
    void endDay() override {
        inDay_ = false;
        if (undated_.found)
            return;
        if (!open_.date)
            undated_ = std::move(open_);
        else if (!newest_.found || *open_.date > *newest_.date)
            newest_ = std::move(open_);
    }
    // A day that is no date refuses the document, wherever it stands.
    Day take() { return undated_.found ? std::move(undated_) : std::move(newest_); }

private:
    Day open_;
    Day newest_;
    Day undated_;
    bool inDay_ = false;
};

Day newestDay(const LineStore &lines) {
    LineStream stream(lines);
    NewestDay days;
    const std::optional<EcbXmlFault> fault = readEcbXml(stream, days);
    if (!fault)
        return days.take();
    if (isBlank(lines))
        throw EcbError(QStringLiteral("The ECB document is empty"));
    if (!fault->boundPassed.isEmpty())
        throw EcbError(QStringLiteral("The ECB document %1 (line %2)")
                           .arg(fault->boundPassed)
                           .arg(stream.documentLine(fault->line)));
    // Qt's message quotes the document: a name, an entity, an encoding.
    throw EcbError(QStringLiteral("The ECB document is not XML: %1 (line %2, column %3)")
                       .arg(boundedText(fault->xmlError))
                       .arg(stream.documentLine(fault->line))
                       .arg(fault->column));
}

QString dayText(const Day &day, const QDateTime &now) {
    if (!day.found)
        throw EcbError(QStringLiteral("The ECB document has no day"));
    if (!day.date)
        throw EcbError(
            QStringLiteral("The ECB document's day '%1' is not a date").arg(boundedText(day.time)));
    const QString text = ratesDayText(*day.date);
    if (isAfterToday(*day.date, now))
        throw EcbError(QStringLiteral("The ECB document's day %1 is after today").arg(text));
    return text;
}

void checkRate(const QString &currency, const QString &rate) {
    const RateVerdict verdict = judgeRate(rate, QLatin1Char('.'));
    const QByteArray code = currency.toLatin1(); // a known code: plain letters
    if (verdict != RateVerdict::Plausible)
        throw EcbError(rateFaultMessage(QLatin1StringView("The ECB document"),
                                        QLatin1StringView(code), verdict, rate));
}

// ECB rates always use a decimal dot; the text written uses this system's.
QString rateText(const Day &day, QLatin1StringView currency, QChar decimalSeparator) {
    const auto found = day.rates.constFind(QString(currency));
    if (found == day.rates.cend())
        throw EcbError(QStringLiteral("The ECB document has no rate for %1").arg(currency));
    checkRate(QString(currency), *found);
    return formatGeneral(strToFloat(*found, QLatin1Char('.')), decimalSeparator);
}

} // namespace

void readEcb(const LineStore &lines, QChar decimalSeparator, const QDateTime &now,
             const RateSink &sink) {
    const Day day = newestDay(lines);
    const QString date = dayText(day, now);
    const auto &fieldCodes = ecbFieldCodes();
    std::array<QString, kEcbFieldCount> rates;
    for (std::size_t i = 0; i < kEcbFieldCount; ++i)
        rates[i] = rateText(day, fieldCodes[i], decimalSeparator);
    QList<QPair<QString, QString>> others;
    for (auto it = day.rates.cbegin(); it != day.rates.cend(); ++it) {
        if (hasField(it.key()))
            continue;
        checkRate(it.key(), it.value());
        others.append({it.key(), it.value().trimmed()});
    }

    for (std::size_t i = 0; i < kEcbFieldCount; ++i)
        sink.setRate(QString(fieldCodes[i]), rates[i]);
    for (const auto &[code, rate] : others)
        sink.setRate(code, rate);
    sink.setDate(date);
}

} // namespace solvano
