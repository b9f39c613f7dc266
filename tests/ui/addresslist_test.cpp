// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "core/currencies/sources.h"
#include "core/settings/settingsstore.h"
#include "platform/registry.h"
#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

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
    solvano::RateSources rateSourcesForTest() const override {
        return solvano::RateSources::defaults();
    }
    void SetUp() override {
        FormsTest::SetUp();
        start();
        mainWindow->configureAction->trigger();
        configWindow->advancedButton->click();
        // The list writes into the field only while the field has the focus.
        ratesWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ratesWindow));
        ratesWindow->addressEdit->setFocus();
    }
    static QCompleter *completer() { return ratesWindow->addressEdit->completer(); }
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
    for (const QString &text :
         {ratesWindow->addressEdit->text(), QStringLiteral("nothing like it")}) {
        SCOPED_TRACE(text.toStdString());
        ratesWindow->addressEdit->setText(text);
        QTest::keyClick(ratesWindow->addressEdit, Qt::Key_Down);
        EXPECT_TRUE(listOpen());
        EXPECT_EQ(shown(), all);
        // Wider than the field: every address shows whole.
        const QFontMetrics metrics = completer()->popup()->fontMetrics();
        for (const QString &address : all)
            EXPECT_GT(completer()->popup()->width(), metrics.horizontalAdvance(address));
        EXPECT_EQ(ratesWindow->addressEdit->text(), text);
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
        ratesWindow->addressEdit->clear();
        QTest::keyClicks(ratesWindow->addressEdit, QLatin1String(c.typed));
        EXPECT_TRUE(listOpen());
        EXPECT_EQ(shown(), c.expected);
        QTest::keyClick(completer()->popup(), Qt::Key_Escape);
    }

    // Choosing from the list writes the address into the field.
    ratesWindow->addressEdit->clear();
    QTest::keyClicks(ratesWindow->addressEdit, QStringLiteral("ecb"));
    QTest::keyClick(completer()->popup(), Qt::Key_Down);

    QTest::keyClick(completer()->popup(), Qt::Key_Return);
    EXPECT_EQ(ratesWindow->addressEdit->text(), sources.ecb);
}

// A new user's field holds the ECB's address, not the design-time page.
TEST_F(AddressList, TheFieldStaysAPlainEditWithTheEcbAddress) {
    EXPECT_EQ(ratesWindow->findChild<QLineEdit *>(QStringLiteral("Edit7")),
              ratesWindow->addressEdit);
    EXPECT_EQ(ratesWindow->addressEdit->text(), solvano::rateSources().ecb);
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

    const solvano::RateSources read = solvano::SettingsStore().sources();
    const solvano::RateSources defaults = solvano::RateSources::defaults();
    EXPECT_EQ(read.ecb, "https://mirror.test/ecb.xml");
    EXPECT_EQ(read.teletextAddress(), "http://tv.test/cgi-bin/txgi.dll?rai/T315");
    EXPECT_EQ(read.quotes, defaults.quotes);
}

} // namespace
