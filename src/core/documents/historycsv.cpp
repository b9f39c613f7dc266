// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/historycsv.h"

#include "core/documents/historybuilder.h"

#include <cstring>
#include <vector>

namespace solvano {
namespace {

// Reads the CSV in one pass over the caller's bytes: lines and cells are views into them, and only
// what HistoryBuilder keeps is copied. The header comes first and fixes the number of cells and
// which currency each column holds; every later line that is not blank must match that count and
// becomes one day. Cells are split at bare commas, with no quoting, and blanks around them are
// ignored. The builder judges codes, dates and rates, while this code checks the shape of the
// table.
QLatin1StringView withoutBlanks(QLatin1StringView text) {
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

// The lines of the document in order, each without its break, with their
// numbers counted from 1.
class Lines {
public:
    explicit Lines(QByteArrayView bytes) : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    bool next(QLatin1StringView &line) {
        // A break at the very end starts no further line: 'a\nb' and 'a\nb\n' both give two. On
        // false, `line` keeps its last value.
        if (next_ == end_)
            return false;
        const char *const start = next_;
        const void *const lineFeed =
            std::memchr(start, '\n', static_cast<std::size_t>(end_ - start));
        const char *stop = lineFeed ? static_cast<const char *>(lineFeed) : end_;
        next_ = lineFeed ? stop + 1 : end_;
        // The first test keeps stop[-1] from reaching back before an empty line.
        if (stop != start && stop[-1] == '\r')
            --stop;
        line = QLatin1StringView(start, stop - start);
        ++number_;
        return true;
    }
    qint64 number() const { return number_; }

private:
    const char *next_;
    const char *const end_;
    qint64 number_ = 0;
};

// Splits a line at its commas into `cells`, reusing its room. Stops after
// `limit` + 1 cells: more than enough to tell the line is wrong, and a line
// of commas never makes a long list.
void splitCells(QLatin1StringView line, std::size_t limit, std::vector<QLatin1StringView> &cells) {
    cells.clear();
    const char *start = line.data();
    const char *const end = start + line.size();
    while (cells.size() <= limit) {
        // After a final comma nothing is left to search, so an empty cell is added: 'USD,' gives
        // 'USD' and ''. An empty line gives one empty cell, so front() is valid after every split.
        const void *const comma = std::memchr(start, ',', static_cast<std::size_t>(end - start));
        const char *const stop = comma ? static_cast<const char *>(comma) : end;
        cells.emplace_back(start, stop - start);
        if (!comma)
            return;
        start = stop + 1;
    }
}

QString cellCountFault(qint64 line, std::size_t count, std::size_t expected) {
    // splitCells stops one past the limit, so the true count is unknown here and the message gives
    // none.
    if (count > expected)
        return QStringLiteral("The history's line %1 has more cells than its header's %2")
            .arg(line)
            .arg(expected);
    return QStringLiteral("The history's line %1 has %2 cells where its header has %3")
        .arg(line)
        .arg(count)
        .arg(expected);
}

bool isBlank(QLatin1StringView line) {
    return withoutBlanks(line).isEmpty();
}

bool isNoRate(QLatin1StringView cell) {
    return cell.isEmpty() || cell == QLatin1StringView("N/A");
}

} // namespace

HistoryDocument readHistoryCsv(QByteArrayView bytes, const QDateTime &now) {
    // Left in place, the mark would be part of the first cell and the comparison with Date would
    // fail.
    if (bytes.startsWith("\xEF\xBB\xBF")) // a byte order mark, as spreadsheets write
        bytes = bytes.sliced(3);
    HistoryBuilder builder(now);
    Lines lines(bytes);
    QLatin1StringView line;
    while (lines.next(line) && isBlank(line)) {
    }
    // Still blank means the lines ran out before any text was found.
    if (isBlank(line))
        throw HistoryError(QStringLiteral("The history is empty"));

    // Date, the codes and the ECB's empty cell after the last comma.
    constexpr std::size_t kHeaderLimit = kMaxHistoryCurrencies + 2;
    std::vector<QLatin1StringView> cells;
    // One more than the limit, as splitCells may return that many.
    cells.reserve(kHeaderLimit + 1);
    splitCells(line, kHeaderLimit, cells);
    // 200 codes with Date and the trailing cell make 202, which passes. 201 codes without a
    // trailing comma also make 202; newCurrency refuses the last of those.
    if (cells.size() > kHeaderLimit)
        throw HistoryError(QStringLiteral("The history names more than %1 currencies (line %2)")
                               .arg(kMaxHistoryCurrencies)
                               .arg(lines.number()));
    if (withoutBlanks(cells.front()) != QLatin1StringView("Date"))
        throw HistoryError(QStringLiteral("The history's first line is not a header starting "
                                          "with Date: '%1'")
                               .arg(HistoryBuilder::shown(line)));
    // The ECB ends the header, like every line, with a comma.
    const bool trailingComma = cells.size() > 1 && withoutBlanks(cells.back()).isEmpty();
    const std::size_t cellCount = cells.size();
    // 'Date,USD,JPY,' splits into 4 cells, of which 4 - 1 - 1 = 2 are codes. 'Date,' leaves 0 and
    // is refused below.
    const std::size_t codeCount = cellCount - 1 - (trailingComma ? 1 : 0);
    if (codeCount == 0)
        throw HistoryError(QStringLiteral("The history's header names no currency"));
    std::vector<std::uint16_t> columns;
    columns.reserve(codeCount);
    for (std::size_t i = 1; i <= codeCount; ++i)
        columns.push_back(builder.newCurrency(withoutBlanks(cells[i]), lines.number()));

    while (lines.next(line)) {
        if (isBlank(line))
            continue;
        const qint64 number = lines.number();
        // Overwrites the header's cells, so the counts and columns had to be taken from them
        // before this loop.
        splitCells(line, cellCount, cells);
        if (cells.size() != cellCount)
            throw HistoryError(cellCountFault(number, cells.size(), cellCount));
        builder.beginDay(withoutBlanks(cells.front()), number);
        for (std::size_t i = 1; i <= codeCount; ++i) {
            const QLatin1StringView cell = withoutBlanks(cells[i]);
            // A skipped cell leaves no entry, so a day may end up with no rates at all.
            if (!isNoRate(cell))
                builder.addRate(columns[i - 1], cell, number);
        }
        // The header names no currency for this column, so a value here is refused rather than
        // dropped.
        if (trailingComma && !withoutBlanks(cells.back()).isEmpty())
            throw HistoryError(QStringLiteral("The history's line %1 has a cell after its last "
                                              "currency: '%2'")
                                   .arg(number)
                                   .arg(HistoryBuilder::shown(cells.back())));
    }
    return builder.finish();
}

} // namespace solvano
