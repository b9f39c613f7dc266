// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "core/settings/model.h"

#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Checks that a change in the amount field updates the result at once and what it does to the
// factor shown. Table rows go through checkCases(), which gives the model its factor before the
// field its amount. The decimal separator is set before either, as it decides which texts count as
// numbers and how results are written. The last test sends single keys instead.
struct Case {
    const char *name;
    const char *factor;
    const char *amount; // set in one change, as when pasted
    const char *result;
    const char *factorAfter;
};

void checkCases(std::initializer_list<Case> cases) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FormsTest::model->setFactorText(QString::fromUtf8(c.factor));
        // QLineEdit signals no change when it is given the text it already holds. Two neighbouring
        // rows both use 5, so without the seed the second would not count as a change.
        FormsTest::mainWindow->amountEdit->setText(QStringLiteral("seed"));
        FormsTest::mainWindow->amountEdit->setText(QString::fromUtf8(c.amount));
        EXPECT_EQ(FormsTest::mainWindow->resultEdit->text(), QString::fromUtf8(c.result));
        EXPECT_EQ(FormsTest::mainWindow->factorLabel->text(), QString::fromUtf8(c.factorAfter));
        EXPECT_EQ(FormsTest::mainWindow->amountEdit->text(), QString::fromUtf8(c.amount));
    }
}

class LiveConversion : public FormsTest {};

TEST_F(LiveConversion, OnADecimalCommaSystem) {
    useSeparator(QLatin1Char(','));
    // The amount is divided by the factor and rounded: 1000000 / 1936,27 = 516,4569, shown as
    // 516,46. An unreadable amount or a zero or empty factor gives four dots, but an empty amount
    // an empty result.
    checkCases({
        {"lire to euro", "1936,27", "1000000", "516,46", "1936,27"},
        {"negative amount pasted", "1936,27", "-1936,27", "-1,00", "1936,27"},
        {"empty amount", "1936,27", "", "", "1936,27"},
        {"lone separator is zero", "1936,27", ",", "0,00", "1936,27"},
        {"exponent", "1936,27", "1,93627E3", "1,00", "1936,27"},
        {"surrounding blanks", "1936,27", "  1936,27 ", "1,00", "1936,27"},
        // A bad amount must not leave a dotted factor this system cannot read.
        {"letters keep the factor", "1936,27", "abc", "....", "1936,27"},
        {"lone minus keeps the factor", "1936,27", "-", "....", "1936,27"},
        {"blanks only", "1936,27", "   ", "....", "1936,27"},
        {"dot amount", "1936,27", "12.5", "....", "1936,27"},
        {"zero factor", "0", "5", "....", "0"},
        {"empty factor stays empty", "", "5", "....", ""},
        {"amount beyond 48-bit range", "1936,27", "1E39", "....", "1936,27"},
        {"result beyond 14 digits", "1", "123456789012345,678", "1,2345678901235E14", "1"},
    });
}

TEST_F(LiveConversion, OnADecimalDotSystem) {
    useSeparator(QLatin1Char('.'));
    // The factor gets its dot even when the amount is bad, as the letters row shows.
    checkCases({
        {"comma factor is rewritten", "1936,27", "1000000", "516.46", "1936.27"},
        {"dotted factor converts at once", "1936.27", "1000000", "516.46", "1936.27"},
        {"comma amount", "1936.27", "12,5", "0.01", "1936.27"},
        {"letters", "1936,27", "abc", "....", "1936.27"},
        {"comma in the 15th character converts", "1", "00000000001234,5", "1234.50", "1"},
        {"comma in the 16th character stays", "1", "000000000001234,5", "....", "1"},
        {"empty factor stays empty", "", "5", "....", ""},
    });
}

// Typing a negative amount key by key passes through a lone minus sign.
TEST_F(LiveConversion, TypingANegativeAmountKeyByKeyOnACommaSystem) {
    useSeparator(QLatin1Char(','));
    start();
    mainWindow->amountEdit->clear();
    // Each key is a change of its own, so the lone minus is met as a bad amount first. The factor
    // must survive it for -1936,27 / 1936,27 to end as -1,00.
    QTest::keyClicks(mainWindow->amountEdit, QStringLiteral("-1936,27"));
    EXPECT_EQ(mainWindow->resultEdit->text(), QStringLiteral("-1,00"));
    EXPECT_EQ(mainWindow->factorLabel->text(), QStringLiteral("1936,27"));
}

} // namespace
