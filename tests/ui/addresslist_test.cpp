// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "core/sources.h"
#include "platform/registry.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"
#include "ui/sourcesettings.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The rates window's address field and its list of known sources, with the
// default addresses a user sees. Nothing here downloads.
class AddressList : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        solvano::destroyForms();
        solvano::setRateSources(solvano::RateSources::defaults());
        solvano::createForms();
        start();
        Form1->MainMenu->trigger();
        Form2->BitBtn1->click();
        // The list writes into the field only while the field has the focus.
        Form4->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
        Form4->Edit7->setFocus();
    }
    static QCompleter *completer() { return Form4->Edit7->completer(); }
    static bool listOpen() { return completer()->popup()->isVisible(); }
    // The addresses the open list shows, top to bottom.
    static QStringList shown() {
        QStringList rows;
        const QAbstractItemModel *model = completer()->completionModel();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString();
        return rows;
    }
};

TEST_F(AddressList, DownOpensEveryKnownAddressWhateverTheFieldHolds) {
    const solvano::RateSources &sources = solvano::rateSources();
    const QStringList all = QStringList{sources.ecb, sources.teletextAddress()} + sources.quotes;
    for (const QString &text : {Form4->Edit7->text(), QStringLiteral("nothing like it")}) {
        SCOPED_TRACE(text.toStdString());
        Form4->Edit7->setText(text);
        QTest::keyClick(Form4->Edit7, Qt::Key_Down);
        EXPECT_TRUE(listOpen());
        EXPECT_EQ(shown(), all);
        // Wider than the field: every address shows whole.
        const QFontMetrics metrics = completer()->popup()->fontMetrics();
        for (const QString &address : all)
            EXPECT_GT(completer()->popup()->width(), metrics.horizontalAdvance(address));
        EXPECT_EQ(Form4->Edit7->text(), text);
        QTest::keyClick(completer()->popup(), Qt::Key_Escape);
        EXPECT_FALSE(listOpen());
    }
}

TEST_F(AddressList, TypingShowsTheAddressesThatContainIt) {
    const solvano::RateSources &sources = solvano::rateSources();
    struct Case {
        const char *typed;
        QStringList expected;
    };
    const Case cases[] = {
        {"ecb", {sources.ecb}},
        {"EUROFXREF", {sources.ecb}},
        {"txgi", {sources.teletextAddress()}},
        {"quotes.txt", sources.quotes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Form4->Edit7->clear();
        QTest::keyClicks(Form4->Edit7, QLatin1String(c.typed));
        EXPECT_TRUE(listOpen());
        EXPECT_EQ(shown(), c.expected);
        QTest::keyClick(completer()->popup(), Qt::Key_Escape);
    }

    // Choosing from the list writes the address into the field.
    Form4->Edit7->clear();
    QTest::keyClicks(Form4->Edit7, QStringLiteral("ecb"));
    QTest::keyClick(completer()->popup(), Qt::Key_Down);

    QTest::keyClick(completer()->popup(), Qt::Key_Return);
    EXPECT_EQ(Form4->Edit7->text(), sources.ecb);
}

// A new user's field holds the ECB's address, not the design-time page.
TEST_F(AddressList, TheFieldStaysAPlainEditWithTheEcbAddress) {
    EXPECT_EQ(Form4->findChild<QLineEdit *>(QStringLiteral("Edit7")), Form4->Edit7);
    EXPECT_EQ(Form4->Edit7->text(), solvano::rateSources().ecb);
}

using SourceSettings = FormsTest;

// The addresses come from the Sources key; an absent or empty value keeps
// its default.
TEST_F(SourceSettings, AreReadFromTheirOwnKey) {
    solvano::Registry registry;
    registry.setRootKey(solvano::RootKey::LocalMachine);
    ASSERT_TRUE(registry.openKey(QStringLiteral("SOFTWARE\\Marbelin\\Solvano\\Sources"), true));
    registry.writeString(QStringLiteral("ECB"), QStringLiteral("https://mirror.test/ecb.xml"));
    registry.writeString(QStringLiteral("Quotes2"), QString());
    registry.writeString(QStringLiteral("Teletext"), QStringLiteral("tv.test"));

    const solvano::RateSources read = solvano::ui::rateSourcesFromSettings();
    const solvano::RateSources defaults = solvano::RateSources::defaults();
    EXPECT_EQ(read.ecb, "https://mirror.test/ecb.xml");
    EXPECT_EQ(read.teletextAddress(), "http://tv.test/cgi-bin/txgi.dll?rai/T315");
    EXPECT_EQ(read.quotes, defaults.quotes);
}

} // namespace
