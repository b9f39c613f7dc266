// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/leadingtext.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace solvano;

namespace {

// Runs one table of texts through both forms of replaceInLeading, for QString and for QByteArray,
// and expects the same outcome from each. The count is a number of positions, not of replacements:
// with 6, the comma at index 5 of "12345," changes and the one at index 6 of "123456,8" stays.
TEST(ReplaceInLeading, OnlyTheLeadingCharactersChange) {
    struct Case {
        const char *name;
        const char *text;
        // May exceed the length of the text, as 15 does for "1,5"; 0 changes nothing.
        qsizetype count;
        const char *expected; // commas become dots
    };
    const Case cases[] = {
        {"every one within the count", "1,2,3", 6, "1.2.3"},
        {"the last one within the count", "12345,", 6, "12345."},
        {"beyond the count stays", "123456,8", 6, "123456,8"},
        {"text shorter than the count", "1,5", 15, "1.5"},
        {"other characters stay", "a.b,c d", 6, "a.b.c d"},
        {"zero count", "1,5", 0, "1,5"},
        {"empty text", "", 6, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replaceInLeading(QString::fromLatin1(c.text), c.count, QLatin1Char(','),
                                   QLatin1Char('.')),
                  QString::fromLatin1(c.expected));
        EXPECT_EQ(replaceInLeading(QByteArray(c.text), c.count, ',', '.'), QByteArray(c.expected));
    }
}

} // namespace
