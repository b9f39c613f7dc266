// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_check.h"

#include "core/documents/ecbreader.h"
#include "core/documents/linestore.h"
#include "core/documents/ratereaders.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <cstddef>
#include <cstdint>

using namespace solvano;

namespace {

// The lines of one document, found byte by byte: the plain statement of what
// the vectorised splitter must agree with.
QList<QByteArray> plainLines(const QByteArray &document) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < document.size(); ++i) {
        if (document[i] != '\r' && document[i] != '\n')
            continue;
        lines.append(document.sliced(start, i - start));
        if (document[i] == '\r' && i + 1 < document.size() && document[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < document.size())
        lines.append(document.sliced(start));
    for (QByteArray &line : lines) {
        const qsizetype nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
    }
    return lines;
}

// The input as two documents, so lines of a second download are found too.
LineStore storeOf(const QByteArray &first, const QByteArray &second) {
    LineStore store;
    store.append(first);
    store.append(second);
    return store;
}

const RateSink ignoringSink{[](const QString &, const QString &) {}, [](const QString &) {}};

// A fixed moment, so a run repeats exactly: the day the "14/03/99" below is.
const QDateTime fuzzNow(QDate(1999, 3, 14), QTime(12, 0), QTimeZone::utc());

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QByteArray first = input.first(input.size() / 3);
    const QByteArray second = input.sliced(input.size() / 3);

    const LineStore store = storeOf(first, second);
    const QList<QByteArray> expected = plainLines(first) + plainLines(second);
    FUZZ_CHECK(store.count() == expected.size());
    for (int index = 0; index < store.count(); ++index)
        FUZZ_CHECK(store.lineView(index) == expected[index]);
    FUZZ_CHECK(store.line(store.count()).isEmpty());

    for (const bool dotNotation : {false, true}) {
        for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
            for (const QString &today : {QStringLiteral("14/03/99"), QStringLiteral("1/1/0")}) {
                try {
                    readTeletext(store, dotNotation, separator, today, fuzzNow, ignoringSink);
                } catch (const ConvertError &) {
                    // a rate that is not a number: the window shows it
                } catch (const TeletextError &) {
                    // a rate or a day the page cannot have: the window says so
                }
            }
        }
        LineStore quotes = storeOf(first, second);
        try {
            readQuotesRewritingStore(quotes, dotNotation, fuzzNow, ignoringSink);
        } catch (const QuotesError &) {
            // a date line too long to be a date, a rate or a day the file
            // cannot have: the window says so
        }
    }
    try {
        readEcb(store, QLatin1Char(','), fuzzNow, ignoringSink);
    } catch (const EcbError &) {
        // not the ECB's rates: the window names what is wrong
    }
    return 0;
}
