// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/ratereaders.h"

#include "core/currencies/boundedtext.h"
#include "core/currencies/currency.h"
#include "core/currencies/downloadedrate.h"
#include "core/currencies/ecbcalendar.h"
#include "core/currencies/leadingtext.h"
#include "core/currencies/sources.h"
#include "core/documents/linestore.h"
#include "platform/numtext.h"

#include <array>
#include <optional>

namespace solvano {
namespace {

struct TeletextRow {
    QByteArrayView keyword;
    int column; // counted from 1
    int length;
    QLatin1StringView currency;
};

// The peso has no keyword on the page and is never read from it.
constexpr std::array<TeletextRow, 5> teletextRows{{
    {"DOLLARO USA", 21, 9, QLatin1StringView("USD")},
    {"STERLINA", 21, 9, QLatin1StringView("GBP")},
    {"YEN", 19, 9, QLatin1StringView("JPY")},
    {"FRANCO SVIZZERO", 21, 9, QLatin1StringView("CHF")},
    {"CORONA NORVEGESE", 21, 9, QLatin1StringView("NOK")},
}};

constexpr QByteArrayView dateKeyword = "BANCA D'ITALIA";
constexpr int dateColumn = 21;
constexpr int dateLength = 12;
constexpr int separatorSpan = 6; // the leading characters whose separators are rewritten

// Lines 0..5 are the six rate fields' currencies, in the fields' order.
QLatin1StringView quotesLineCurrency(int index) {
    return fieldCurrencies().at(std::size_t(index))->code;
}
constexpr int quotesRateLines = 6;
constexpr int quotesDateLine = 6;
// Far more than any date text. A longer line is no date: it would fill the
// date label and then every save of the settings.
constexpr qsizetype maxQuotesDateLength = 64;

int lastLineContaining(const LineStore &lines, QByteArrayView keyword) {
    for (int index = lines.count() - 1; index >= 0; --index) {
        if (lines.lineView(index).contains(keyword))
            return index;
    }
    return -1;
}

// Up to `length` characters from `column` (counted from 1); fewer, or none,
// when the line ends earlier.
QString columns(QByteArrayView line, int column, int length) {
    const qsizetype start = column - 1;
    if (line.size() <= start)
        return {};
    return QString::fromLatin1(line.sliced(start, qMin<qsizetype>(length, line.size() - start)));
}

struct PageDate {
    QString text;
    qsizetype completedYear = -1; // where the four completed digits start; -1 when not completed
};

// The page writes a two-digit year; the century and the year itself are
// taken from today's date, as the seventh and eighth characters of its text.
// When the date text lacks the four characters after its last slash, or
// today is shorter than eight characters, the text is left as it is rather
// than half-completed.
PageDate completedPageDate(QByteArrayView line, const QString &today) {
    PageDate date{columns(line, dateColumn, dateLength)};
    QString &text = date.text;
    qsizetype lastSlash = 0; // 1-based, 0 when there is none
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('/')) {
            text[i] = QLatin1Char('.');
            lastSlash = i + 1;
        }
    }
    if (today.size() < 8 || text.size() < lastSlash + 4)
        return date;
    QLatin1StringView century;
    if (today[6] == QLatin1Char('9'))
        century = QLatin1StringView("19");
    else if (today[6] == QLatin1Char('0'))
        century = QLatin1StringView("20");
    else
        return date;
    text[lastSlash] = century[0];
    text[lastSlash + 1] = century[1];
    text[lastSlash + 2] = today[6];
    text[lastSlash + 3] = today[7];
    date.completedYear = lastSlash;
    return date;
}

// The day the date's first ten characters give as DD.MM.YYYY; the columns
// after them, blank or not, are the page's and do not count.
QDate leadingDay(const QString &date) {
    return dayOfRatesText(date.first(qMin<qsizetype>(date.size(), 10)));
}

// The date as the window shows it: the year completed, a year earlier when
// the completed day lies after today (a page of 31/12 read on 2 January).
// A day after today that the page wrote itself is refused.
QString pageDate(QByteArrayView line, const QString &today, const QDateTime &now) {
    PageDate date = completedPageDate(line, today);
    if (date.completedYear >= 0 && isAfterToday(leadingDay(date.text), now)) {
        const int year = QStringView(date.text).sliced(date.completedYear, 4).toInt() - 1;
        date.text.replace(date.completedYear, 4,
                          QString::number(year).rightJustified(4, QLatin1Char('0')));
    }
    const QDate day = leadingDay(date.text);
    if (isAfterToday(day, now))
        throw TeletextError(
            QStringLiteral("The teletext page's day %1 is after today").arg(ratesDayText(day)));
    return date.text;
}

// The row's columns with the separators among the leading characters
// rewritten for the notation.
QString teletextRate(QByteArrayView line, const TeletextRow &row, bool dotNotation) {
    const QString rate = columns(line, row.column, row.length);
    if (dotNotation)
        return replaceInLeading(rate, separatorSpan, QLatin1Char(','), QLatin1Char('.'));
    return replaceInLeading(rate, separatorSpan, QLatin1Char('.'), QLatin1Char(','));
}

// Only a rate that reads as a number is judged here: one that does not stops
// the read where it stands, as a conversion error.
void refuseImplausibleRate(const QString &rate, const TeletextRow &row, QChar decimalSeparator) {
    const RateVerdict verdict = judgeRate(rate, decimalSeparator);
    if (verdict != RateVerdict::Plausible && verdict != RateVerdict::NotANumber)
        throw TeletextError(rateFaultMessage(QLatin1StringView("The teletext page"), row.currency,
                                             verdict, rate.trimmed()));
}

// How a quotes line that reads as a number, with a decimal comma or dot,
// measures up; nothing for a line that is no number.
std::optional<RateVerdict> quotesLineVerdict(QByteArrayView line) {
    const QLatin1StringView text(line);
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        const RateVerdict verdict = judgeRate(text, separator);
        if (verdict != RateVerdict::NotANumber)
            return verdict;
    }
    return std::nullopt;
}

// As much of a line as a message shows: the line may be the whole document.
QString shownStart(QByteArrayView line) {
    return QString::fromLatin1(line.first(qMin<qsizetype>(line.size(), kShownTextLimit + 1)));
}

// Zero and below are outside the bounds too, and so is a number longer than
// a rate is written.
void refuseQuotesOutOfRange(const LineStore &lines) {
    const int rateLines = qMin(quotesRateLines, lines.count());
    for (int index = 0; index < rateLines; ++index) {
        const QByteArrayView line = lines.lineView(index);
        const std::optional<RateVerdict> verdict = quotesLineVerdict(line);
        if (verdict == RateVerdict::NotPositive || verdict == RateVerdict::OutOfRange ||
            verdict == RateVerdict::TooLong)
            throw QuotesError(rateFaultMessage(QLatin1StringView("The quotes file"),
                                               quotesLineCurrency(index), *verdict,
                                               shownStart(line)));
    }
}

// The date line is free text; only a DD.MM.YYYY day after today, white space
// around it aside, is refused. The line is at most 64 characters by now.
void refuseQuotesDayAfterToday(const LineStore &lines, const QDateTime &now) {
    if (quotesDateLine >= lines.count())
        return;
    const QDate day = dayOfRatesText(QString::fromLatin1(lines.lineView(quotesDateLine)).trimmed());
    if (isAfterToday(day, now))
        throw QuotesError(
            QStringLiteral("The quotes file's day %1 is after today").arg(ratesDayText(day)));
}

} // namespace

void readTeletext(const LineStore &lines, bool dotNotation, QChar decimalSeparator,
                  const QString &today, const QDateTime &now, const RateSink &sink) {
    std::array<std::optional<QString>, teletextRows.size()> rates;
    for (std::size_t i = 0; i < teletextRows.size(); ++i) {
        const int index = lastLineContaining(lines, teletextRows[i].keyword);
        if (index < 0)
            continue;
        rates[i] = teletextRate(lines.lineView(index), teletextRows[i], dotNotation);
        refuseImplausibleRate(*rates[i], teletextRows[i], decimalSeparator);
    }
    const int keywordLine = lastLineContaining(lines, dateKeyword);
    std::optional<QString> date;
    if (keywordLine >= 0)
        date = pageDate(lines.lineView(keywordLine + 2), today, now);

    for (std::size_t i = 0; i < teletextRows.size(); ++i) {
        if (rates[i])
            sink.setRate(QString(teletextRows[i].currency),
                         formatGeneral(strToFloat(*rates[i], decimalSeparator), decimalSeparator));
    }
    if (date)
        sink.setDate(*date);
}

void readQuotesRewritingStore(LineStore &lines, bool dotNotation, const QDateTime &now,
                              const RateSink &sink) {
    if (quotesDateLine < lines.count()) {
        const qsizetype length = lines.lineView(quotesDateLine).size();
        if (length > maxQuotesDateLength)
            throw QuotesError(QStringLiteral("The date in the quotes file is %1 characters long; "
                                             "a date has at most %2")
                                  .arg(length)
                                  .arg(maxQuotesDateLength));
    }
    refuseQuotesOutOfRange(lines);
    refuseQuotesDayAfterToday(lines, now);
    const int rateLines = quotesRateLines;
    if (dotNotation) {
        for (int index = 0; index < qMin(rateLines, lines.count()); ++index)
            lines.setLine(index, replaceInLeading(lines.line(index), separatorSpan, ',', '.'));
    }
    // A line the store lacks leaves its field as it was; a present but empty
    // line empties it.
    for (int index = 0; index < qMin(rateLines, lines.count()); ++index)
        sink.setRate(QString(quotesLineCurrency(index)),
                     QString::fromLatin1(lines.lineView(index)));
    if (quotesDateLine < lines.count())
        sink.setDate(QString::fromLatin1(lines.lineView(quotesDateLine)));
}

} // namespace solvano
