// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ratereaders.h"

#include "core/leadingtext.h"
#include "core/linestore.h"
#include "core/sources.h"
#include "platform/numtext.h"

#include <array>

namespace solvano {
namespace {

struct TeletextRow {
    QByteArrayView keyword;
    int column; // counted from 1
    int length;
    RateField target;
};

// The peso has no keyword on the page and is never read from it.
constexpr std::array<TeletextRow, 5> teletextRows{{
    {"DOLLARO USA", 21, 9, RateField::Dollar},
    {"STERLINA", 21, 9, RateField::Pound},
    {"YEN", 19, 9, RateField::Yen},
    {"FRANCO SVIZZERO", 21, 9, RateField::Franc},
    {"CORONA NORVEGESE", 21, 9, RateField::Crown},
}};

constexpr QByteArrayView dateKeyword = "BANCA D'ITALIA";
constexpr int dateColumn = 21;
constexpr int dateLength = 12;
constexpr int separatorSpan = 6; // the leading characters whose separators are rewritten

constexpr std::array<RateField, 6> quotesFields{RateField::Dollar, RateField::Pound,
                                                RateField::Yen,    RateField::Peso,
                                                RateField::Franc,  RateField::Crown};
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

// The page writes a two-digit year; the century and the year itself are taken
// from today's date, as the seventh and eighth characters of its text. When
// the date text lacks the four characters after its last slash, or today is
// shorter than eight characters, the text is left as it is rather than
// half-completed.
QString pageDate(QByteArrayView line, const QString &today) {
    QString date = columns(line, dateColumn, dateLength);
    qsizetype lastSlash = 0; // 1-based, 0 when there is none
    for (qsizetype i = 0; i < date.size(); ++i) {
        if (date[i] == QLatin1Char('/')) {
            date[i] = QLatin1Char('.');
            lastSlash = i + 1;
        }
    }
    if (today.size() < 8 || date.size() < lastSlash + 4)
        return date;
    QLatin1StringView century;
    if (today[6] == QLatin1Char('9'))
        century = QLatin1StringView("19");
    else if (today[6] == QLatin1Char('0'))
        century = QLatin1StringView("20");
    else
        return date;
    date[lastSlash] = century[0];
    date[lastSlash + 1] = century[1];
    date[lastSlash + 2] = today[6];
    date[lastSlash + 3] = today[7];
    return date;
}

} // namespace

SourceKind classifySource(const QString &address, const RateSources &sources) {
    if (address == sources.teletextAddress())
        return SourceKind::Teletext;
    if (sources.quotes.contains(address, Qt::CaseSensitive))
        return SourceKind::Quotes;
    if (address == sources.ecb)
        return SourceKind::Ecb;
    return SourceKind::Other;
}

void readTeletext(const LineStore &lines, bool dotNotation, QChar decimalSeparator,
                  const QString &today, const RateSink &sink) {
    for (const TeletextRow &row : teletextRows) {
        const int index = lastLineContaining(lines, row.keyword);
        if (index < 0)
            continue;
        QString rate = columns(lines.lineView(index), row.column, row.length);
        if (dotNotation)
            rate = replaceInLeading(rate, separatorSpan, QLatin1Char(','), QLatin1Char('.'));
        else
            rate = replaceInLeading(rate, separatorSpan, QLatin1Char('.'), QLatin1Char(','));
        sink.setRate(row.target,
                     formatGeneral(strToFloat(rate, decimalSeparator), decimalSeparator));
    }

    const int keywordLine = lastLineContaining(lines, dateKeyword);
    if (keywordLine < 0)
        return;
    sink.setDate(pageDate(lines.lineView(keywordLine + 2), today));
}

void readQuotesRewritingStore(LineStore &lines, bool dotNotation, const RateSink &sink) {
    if (quotesDateLine < lines.count()) {
        const qsizetype length = lines.lineView(quotesDateLine).size();
        if (length > maxQuotesDateLength)
            throw QuotesError(QStringLiteral("The date in the quotes file is %1 characters long; "
                                             "a date has at most %2")
                                  .arg(length)
                                  .arg(maxQuotesDateLength));
    }
    const int rateLines = static_cast<int>(quotesFields.size());
    if (dotNotation) {
        for (int index = 0; index < qMin(rateLines, lines.count()); ++index)
            lines.setLine(index, replaceInLeading(lines.line(index), separatorSpan, ',', '.'));
    }
    // A line the store lacks leaves its field as it was; a present but empty
    // line empties it.
    for (int index = 0; index < qMin(rateLines, lines.count()); ++index)
        sink.setRate(quotesFields[static_cast<std::size_t>(index)],
                     QString::fromLatin1(lines.lineView(index)));
    if (quotesDateLine < lines.count())
        sink.setDate(QString::fromLatin1(lines.lineView(quotesDateLine)));
}

} // namespace solvano
