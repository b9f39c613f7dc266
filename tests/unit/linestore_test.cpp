// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/linestore.h"
#include "support/qt_printers.h"

#include <QList>
#include <gtest/gtest.h>

namespace solvano {
namespace {

// Checks how a LineStore cuts documents into lines and how it keeps them afterwards. Tests append
// one or more documents, sometimes overwrite or clear lines, then collect the whole content
// through count() and line() to compare it with a literal list. Line breaks are CR LF, a lone LF
// or a lone CR, and a NUL hides the rest of its line. Each test builds its own store, so nothing
// carries over between them.
QList<QByteArray> linesOf(const LineStore &store) {
    QList<QByteArray> lines;
    for (int i = 0; i < store.count(); ++i)
        lines.append(store.line(i));
    return lines;
}

// The explicit size keeps NULs inside the text; building a QByteArray from the bare pointer would
// stop at the first one.
QByteArray bytes(const char *text, qsizetype size) {
    return QByteArray(text, size);
}

TEST(LineStoreSplit, BreaksAndNuls) {
    struct Case {
        const char *name;
        QByteArray document;
        QList<QByteArray> lines;
    };
    // A break ends a line rather than starting one, so "A\n" is one line and "\n" is one empty
    // line. A NUL hides bytes only up to the next break, and it parts a CR from its LF: "A\r\0\nB"
    // gives "A", "" and "B".
    const Case cases[] = {
        {"CR LF, LF and a double break", "A\r\nB\n\nC", {"A", "B", "", "C"}},
        {"final CR LF adds no line", "A\r\n", {"A"}},
        {"final LF adds no line", "A\n", {"A"}},
        {"final CR adds no line", "A\r", {"A"}},
        {"no final break keeps the last character", "A\nBC", {"A", "BC"}},
        {"empty document", "", {}},
        {"no break at all", "one whole line", {"one whole line"}},
        {"lone CRs break lines", "A\rB\rC", {"A", "B", "C"}},
        {"LF CR is two breaks", "A\n\rB", {"A", "", "B"}},
        {"CR CR LF is two breaks", "A\r\r\nB", {"A", "", "B"}},
        {"CR LF LF gives an empty line", "A\r\n\nB", {"A", "", "B"}},
        {"only a break gives one empty line", "\n", {""}},
        {"two breaks give two empty lines", "\r\n\r\n", {"", ""}},
        {"NUL cuts its line", bytes("AB\0CD\nEF", 8), {"AB", "EF"}},
        {"NUL first empties the line", bytes("\0AB\nC", 5), {"", "C"}},
        {"second NUL changes nothing", bytes("A\0B\0C\r\nD", 8), {"A", "D"}},
        {"NUL in the last line", bytes("A\nB\0C", 5), {"A", "B"}},
        {"NUL between CR and LF", bytes("A\r\0\nB", 5), {"A", "", "B"}},
        {"Latin-1 bytes are kept", "caf\xe9\n\xff", {"caf\xe9", "\xff"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LineStore store;
        store.append(c.document);
        EXPECT_EQ(linesOf(store), c.lines);
    }
}

// The vector scan works on 16-byte blocks: breaks and NULs on and around block
// edges, and a CR LF split across two blocks, must give the same lines as
// anywhere else.
TEST(LineStoreSplit, BreaksAtEveryOffsetOfALongDocument) {
    // The offset moves the first break through more than two blocks; at 15 the CR is byte 15 and
    // the LF byte 16, on either side of the first edge.
    for (int offset = 0; offset < 40; ++offset) {
        SCOPED_TRACE(offset);
        QByteArray document(offset, 'x');
        document += "\r\nyy";
        // Appending the literal "\0" would add nothing, since it reads as an empty string.
        document += QByteArray(1, '\0');
        document += "zz\n\n";
        document += QByteArray(offset, 'w');
        document += '\r';
        LineStore store;
        store.append(document);
        // "zz" is missing because the NUL before it cuts the line, and the final CR adds no fifth
        // line. At offset 0 the first and last lines are empty but still counted.
        const QList<QByteArray> expected = {QByteArray(offset, 'x'), "yy", "",
                                            QByteArray(offset, 'w')};
        EXPECT_EQ(linesOf(store), expected);
    }
}

TEST(LineStore, AppendedDocumentsAreSplitSeparately) {
    LineStore store;
    store.append("A\r");
    // The CR and LF come from different documents, so they do not pair up: the LF ends an empty
    // line of its own. Joined first, the text would give only "A" and "B".
    store.append("\nB");
    // The extra parentheses stop the preprocessor from taking the commas in the braces as separate
    // macro arguments.
    EXPECT_EQ(linesOf(store), (QList<QByteArray>{"A", "", "B"}));
}

TEST(LineStore, SameDocumentAppendedTwiceGivesItsLinesTwice) {
    const QByteArray document = "A\nB\r\n";
    LineStore store;
    store.append(document);
    store.append(document);
    EXPECT_EQ(linesOf(store), (QList<QByteArray>{"A", "B", "A", "B"}));
}

TEST(LineStore, LinesBeyondTheLastReadEmptyAndIgnoreWrites) {
    LineStore store;
    store.append("A\nB");
    EXPECT_EQ(store.line(2), QByteArray());
    EXPECT_EQ(store.line(-1), QByteArray());
    store.setLine(2, "C");
    store.setLine(-1, "C");
    EXPECT_EQ(linesOf(store), (QList<QByteArray>{"A", "B"}));
}

TEST(LineStore, SetLineReplacesOnlyThatLine) {
    LineStore store;
    store.append("A\nB\nC");
    QByteArray text = "new";
    store.setLine(1, text);
    text[0] = 'X'; // the store keeps its own text
    // An empty text blanks the line but does not remove it, so the count stays 3.
    store.setLine(2, "");
    EXPECT_EQ(linesOf(store), (QList<QByteArray>{"A", "new", ""}));
}

TEST(LineStore, ClearRemovesEverything) {
    LineStore store;
    store.append("A\nB");
    store.setLine(0, "Z");
    store.clear();
    EXPECT_EQ(store.count(), 0);
    store.append("C");
    EXPECT_EQ(linesOf(store), (QList<QByteArray>{"C"}));
}

TEST(LineStore, KeepsItsLinesWhenTheCallerChangesTheDocument) {
    QByteArray document = "A\nB";
    LineStore store;
    store.append(document);
    document[0] = 'X';
    document.clear();
    EXPECT_EQ(linesOf(store), (QList<QByteArray>{"A", "B"}));
}

} // namespace
} // namespace solvano
