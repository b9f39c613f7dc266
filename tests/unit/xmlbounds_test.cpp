// SPDX-License-Identifier: GPL-3.0-or-later
// Every XML document is read within bounds: nesting, elements, the length
// of one piece and entities. A document past one is refused with the bound
// named, by the reader of the daily rates and by the reader of days alike
// (the daily and 90-day feeds, the history as a file or downloaded).
#include "core/documents/ecbreader.h"
#include "core/documents/linestore.h"
#include "core/documents/xmlbounds.h"
#include "core/updates/historyfile.h"
#include "support/qt_printers.h"
#include "support/recorded_fields.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace solvano {
namespace {

const QDateTime evening(QDate(2026, 12, 15), QTime(17, 0),
                        QTimeZone(QByteArrayLiteral("Europe/Berlin")));

QByteArray rates() {
    QByteArray text;
    for (const char *code : {"USD", "JPY", "GBP", "CHF", "NOK"})
        text += "<Cube currency='" + QByteArray(code) + "' rate='1.5'/>\n";
    return text;
}

// The ECB's envelope, with `inside` after the day.
QByteArray envelope(const QByteArray &inside = {}) {
    return "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
           "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
           "<Cube><Cube time='2026-12-15'>\n" +
           rates() + "</Cube></Cube>\n" + inside + "</gesmes:Envelope>\n";
}

// The envelope inside `depth` elements: its rates are that much deeper.
QByteArray wrapped(int depth) {
    return QByteArray("<w>").repeated(depth) + envelope() + QByteArray("</w>").repeated(depth);
}

// What each reader says of the document: "" when it reads.
QString ecbVerdict(const QByteArray &document) {
    LineStore lines;
    lines.append(document);
    test::RecordedFields fields;
    try {
        readEcb(lines, QLatin1Char('.'), evening, fields.sink());
        return {};
    } catch (const EcbError &error) {
        return error.message();
    }
}

QString historyVerdict(const QByteArray &document) {
    try {
        readHistoryDocument(document, evening);
        return {};
    } catch (const HistoryError &error) {
        return error.message();
    }
}

TEST(XmlBounds, TheEcbsShapesRead) {
    EXPECT_EQ(ecbVerdict(envelope()), QString());
    EXPECT_EQ(historyVerdict(envelope()), QString());
    // Envelope, Cube, day and rate: four deep, and as deep as allowed.
    EXPECT_EQ(ecbVerdict(wrapped(kMaxXmlDepth - 4)), QString());
    EXPECT_EQ(historyVerdict(wrapped(kMaxXmlDepth - 4)), QString());
    // A piece under the bound: a comment of 60 KB.
    const QByteArray comment = "<!--" + QByteArray(60 * 1024, 'x') + "-->\n";
    EXPECT_EQ(ecbVerdict(envelope(comment)), QString());
    EXPECT_EQ(historyVerdict(envelope(comment)), QString());
}

TEST(XmlBounds, ADocumentPastABoundIsRefusedWithTheBound) {
    struct Case {
        const char *name;
        QByteArray document;
        const char *ecb;
        const char *history;
    };
    const Case cases[] = {
        {"one element too deep", wrapped(kMaxXmlDepth - 3),
         "The ECB document nests its elements more than 32 deep (line 3)",
         "The history nests its elements more than 32 deep (line 3)"},
        // 3 MB of elements each inside the one before.
        {"a million nested elements", QByteArray("<a>").repeated(1'000'000),
         "The ECB document nests its elements more than 32 deep (line 1)",
         "The history nests its elements more than 32 deep (line 1)"},
        {"one element more than allowed",
         "<r>\n" + QByteArray("<a/>").repeated(kMaxXmlElements) + "\n</r>\n",
         "The ECB document has more than 4 million elements (line 2)",
         "The history has more than 4 million elements (line 2)"},
        {"an attribute of 1 MB", envelope("<x y='" + QByteArray(1 << 20, '1') + "'/>"),
         "The ECB document has a tag, text or comment longer than 64 KB (line 9)",
         "The history has a tag, text or comment longer than 64 KB (line 9)"},
        {"a comment of 1 MB", envelope("<!--" + QByteArray(1 << 20, 'x') + "-->"),
         "The ECB document has a tag, text or comment longer than 64 KB (line 9)",
         "The history has a tag, text or comment longer than 64 KB (line 9)"},
        {"text of 1 MB", envelope(QByteArray(1 << 20, 'z')),
         "The ECB document has a tag, text or comment longer than 64 KB (line 9)",
         "The history has a tag, text or comment longer than 64 KB (line 9)"},
        {"entities that stand for gigabytes",
         "<?xml version='1.0'?>\n<!DOCTYPE r [\n<!ENTITY a '" + QByteArray(4000, 'a') +
             "'>\n<!ENTITY b '" + QByteArray("&a;").repeated(1000) + "'>\n]>\n<r>" +
             QByteArray("&b;").repeated(1000) + "</r>\n",
         "The ECB document declares entities of its own, which no rates document does (line 5)",
         "The history declares entities of its own, which no rates document does (line 5)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ecbVerdict(c.document), QString::fromUtf8(c.ecb));
        EXPECT_EQ(historyVerdict(c.document), QString::fromUtf8(c.history));
    }
}

} // namespace
} // namespace solvano
