// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration window's currency combo boxes: their grouped list, text
// that stays as typed, the search that opens with the list, and the tips.
#include "support/forms_fixture.h"

#include "core/currencies/currency.h"
#include "core/settings/model.h"
#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <functional>

using solvano::ui::CurrencyCombo;

namespace {

// Drives the first combo box with key presses and clicks, as a user would. Two different lists can
// open: the box's own view with all the currencies, and the completer's popup with only the
// matches. fullListShown() and matchList() tell them apart.
class CurrencyComboTest : public FormsTest {
protected:
    void openConfiguration() {
        start();
        mainWindow->configureAction->trigger();
        configWindow->activateWindow();
        // QApplication::focusWidget(), which the typing helpers send their keys to, needs an
        // active window of this program.
        ASSERT_TRUE(QTest::qWaitForWindowActive(configWindow));
        combo()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(combo()->hasFocus());
    }
    static CurrencyCombo *combo() { return configWindow->primaryCombo; }

    // A key goes where the system sends it: to an open list, else to the
    // control with the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *target = QApplication::activePopupWidget();
        QTest::keyClick(target ? target : QApplication::focusWidget(), key, modifiers);
        // Lets work that was queued by the key finish before a test looks at the result.
        processEvents();
    }
    // Unlike press(), this sends the keys to the focused control even while a list is open, which
    // is how typing narrows an open list. The texts must be Latin-1, since toLatin1() turns other
    // letters into 0.
    static void type(const QString &text) {
        for (QChar letter : text)
            QTest::keyClick(QApplication::focusWidget(), letter.toLatin1());
        processEvents();
    }
    // Starts from an empty field, so the text is exactly what was typed, whatever an earlier round
    // left behind.
    static void retype(const QString &text) {
        combo()->clearEditText();
        type(text);
    }

    // The list of matches, while it is shown.
    static QAbstractItemView *matchList() {
        // A popup that exists but is hidden counts as no list, so matches left over from an
        // earlier search are not mistaken for an answer.
        QCompleter *search = combo()->completer();
        return search && search->popup()->isVisible() ? search->popup() : nullptr;
    }
    // Empty when no list of matches is shown, so a search without a result compares equal to {}.
    static QStringList offered() {
        QStringList names;
        if (QAbstractItemView *list = matchList())
            for (int row = 0; row < list->model()->rowCount(); ++row)
                names << list->model()->index(row, 0).data().toString();
        return names;
    }
    static bool fullListShown() { return combo()->view()->isVisible(); }
    // An Escape goes to the popup that is active. The loop repeats it until none is left, so the
    // next round starts with nothing open.
    static void closeLists() {
        while (QApplication::activePopupWidget())
            press(Qt::Key_Escape);
    }
};

TEST_F(CurrencyComboTest, BothListTheThreeGroupsBetweenSeparators) {
    for (CurrencyCombo *box : {configWindow->primaryCombo, configWindow->secondaryCombo}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // 52 currencies and 2 separators.
        ASSERT_EQ(box->count(), 54);
        QStringList names;
        QList<int> separators;
        for (int row = 0; row < box->count(); ++row) {
            // QComboBox marks the separators it inserts with this text in this role. They have no
            // currency, so they must be skipped before the lookup below.
            if (box->itemData(row, Qt::AccessibleDescriptionRole) == QLatin1String("separator")) {
                separators << row;
                continue;
            }
            names << box->itemText(row);
            const solvano::Currency *currency = solvano::findCurrency(box->itemText(row));
            // Stops here on an unknown name, because the next check reads through the pointer.
            ASSERT_NE(currency, nullptr) << box->itemText(row).toStdString();
            EXPECT_EQ(box->itemData(row, CurrencyCombo::CodeRole).toString(), currency->code);
        }
        // The separators split the rows into 0 to 16, 18 to 41 and 43 to 53, which are groups of
        // 17, 24 and 11 currencies, 52 in all.
        EXPECT_EQ(separators, QList<int>({17, 42}));
        EXPECT_EQ(names, solvano::currencyNames());
        EXPECT_EQ(box->itemText(16), "USA Dollars");
        EXPECT_EQ(box->itemText(18), "Australian Dollars");
        EXPECT_EQ(box->itemText(41), "Turkish Liras");
        EXPECT_EQ(box->itemText(43), "Bulgarian Leva");
    }
}

// Nothing completes what is typed and nothing opens while typing, so a click
// on Next right after typing is Next's.
TEST_F(CurrencyComboTest, TypedTextStaysAsTypedAndOpensNothing) {
    openConfiguration();
    // Starts of names and codes in different letter cases. "Ital" is spelled just like the start
    // of "Italian Liras", the likeliest text to be completed.
    for (const char *typed : {"eur", "usd", "swed", "Ital"}) {
        SCOPED_TRACE(typed);
        combo()->clearEditText();
        for (QChar letter : QString::fromLatin1(typed)) {
            type(letter);
            // Checked after each letter, since a list that opened on the second letter could be
            // closed again by the last.
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        }
        EXPECT_EQ(combo()->currentText(), typed);
        // Completion inside the field would leave the added part selected, such as "ian Liras"
        // after "Ital".
        EXPECT_EQ(combo()->lineEdit()->selectedText(), "");
    }
    QTest::mouseClick(configWindow->nextButton, Qt::LeftButton);
    // The last text typed is "Ital", which is no currency name. Next accepts it and closes the
    // window, as it does for any name outside the table.
    EXPECT_FALSE(configWindow->isVisible()) << errors_.join('\n').toStdString();
}

TEST_F(CurrencyComboTest, TheListOffersWhatMatchesTheTypedText) {
    struct Case {
        const char *typed;
        QStringList offered;
    };
    // "us" is found inside Austrian and Australian and at the start of USA, and the matches keep
    // the order of the full list, not that of the best fit. "sd" occurs only inside the code USD,
    // and a code matches from its start only.
    const Case cases[] = {
        {"sek", {"Swedish Crowns"}},                                         // the start of a code
        {"swed", {"Swedish Crowns"}},                                        // a part of a name
        {"SWED", {"Swedish Crowns"}},                                        // any letter case
        {"us", {"Austrian Shillings", "USA Dollars", "Australian Dollars"}}, // in list order
        {"ollar",
         {"USA Dollars", "Australian Dollars", "Canadian Dollars", "Hong Kong Dollars",
          "NZ Dollars", "Singapore Dollars"}},
        // What the currency finder finds: names in other languages, their
        // starts, symbols.
        {"lire", {"Italian Liras", "Turkish Liras", "Maltese Liras"}},
        {"corone svedesi", {"Swedish Crowns"}},
        {"kr",
         {"Norvegian Crowns", "Danish Crowns", "Icelandic Crowns", "South Korean Won",
          "Swedish Crowns"}},
        {"sd", {}},  // within a code (USD) is no match
        {"xyz", {}}, // nothing opens
    };
    openConfiguration();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        retype(QString::fromLatin1(c.typed));
        press(Qt::Key_F4);
        EXPECT_EQ(offered(), c.offered);
        EXPECT_FALSE(fullListShown());
        // Without a match neither list may open: the full one is not a fallback.
        if (c.offered.isEmpty()) {
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        }
        EXPECT_EQ(combo()->currentText(), c.typed); // opening rewrites nothing
        closeLists();
    }
}

// With nothing or a whole name typed, the list is the usual one: all 52
// with their separators, the name highlighted.
TEST_F(CurrencyComboTest, NothingOrAWholeNameOpensTheFullList) {
    openConfiguration();
    for (const char *typed : {"", "Swedish Crowns", "Euro"}) {
        SCOPED_TRACE(typed);
        retype(QString::fromLatin1(typed));
        press(Qt::Key_F4);
        ASSERT_TRUE(fullListShown());
        EXPECT_EQ(matchList(), nullptr);
        EXPECT_EQ(combo()->view()->model()->rowCount(), 54);
        // An empty field has no name to highlight, so only the list itself is checked for it.
        if (*typed) {
            EXPECT_EQ(combo()->view()->currentIndex().data().toString(), typed);
        }
        closeLists();
        EXPECT_EQ(combo()->currentText(), typed);
    }
}

TEST_F(CurrencyComboTest, EveryWayOfOpeningTheListSearches) {
    struct Case {
        const char *name;
        // A function for each way of opening, so that the same search and the same checks run for
        // all of them.
        std::function<void()> open;
    };
    const Case cases[] = {
        {"F4", [] { press(Qt::Key_F4); }},
        {"Alt+Down", [] { press(Qt::Key_Down, Qt::AltModifier); }},
        {"the arrow",
         [] {
             // The style knows where the arrow is, so the click hits it in any style without fixed
             // coordinates. The option is filled in by hand because QComboBox's own
             // initStyleOption() is protected.
             QStyleOptionComboBox option;
             option.initFrom(combo());
             option.editable = true;
             const QRect arrow = combo()->style()->subControlRect(
                 QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo());
             QTest::mouseClick(combo(), Qt::LeftButton, {}, arrow.center());
             processEvents();
         }},
    };
    openConfiguration();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Typed anew for each row, so a way of opening cannot profit from the search before it.
        retype(QStringLiteral("swed"));
        c.open();
        EXPECT_EQ(offered(), QStringList({"Swedish Crowns"}));
        closeLists();
    }
}

// The list is an ordinary list view, read by a screen reader entry by entry.
TEST_F(CurrencyComboTest, TheMatchesAreReadAsAList) {
    openConfiguration();
    retype(QStringLiteral("us"));
    press(Qt::Key_F4);
    ASSERT_NE(matchList(), nullptr);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(matchList());
    ASSERT_NE(list, nullptr);
    // A view that showed the matches as a table or a tree would report another role.
    EXPECT_EQ(list->role(), QAccessible::List);
    // The three matches of "us": Austrian Shillings, USA Dollars and Australian Dollars.
    EXPECT_EQ(list->childCount(), 3);
    closeLists();
}

TEST_F(CurrencyComboTest, TypingWithTheListOpenNarrowsIt) {
    openConfiguration();
    retype(QStringLiteral("c"));
    press(Qt::Key_F4);
    EXPECT_EQ(offered().size(), 21);
    type(QStringLiteral("z"));
    EXPECT_EQ(offered(), QStringList({"Czech Crowns"}));
    EXPECT_EQ(combo()->currentText(), "cz");
    press(Qt::Key_Backspace);
    // Taking a letter back widens the list again, from 1 match for "cz" to the 21 for "c". The
    // search starts from the text each time and not from what was last offered.
    EXPECT_EQ(offered().size(), 21);
    type(QStringLiteral("q"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // nothing left to offer
    EXPECT_EQ(combo()->currentText(), "cq");
}

TEST_F(CurrencyComboTest, ChoosingAMatchTakesItsName) {
    struct Case {
        const char *name;
        const char *typed;
        std::function<void()> choose;
        const char *chosen;
    };
    // "ollar" offers USA, Australian and Canadian Dollars as rows 0, 1 and 2. The first Down
    // highlights row 0 and the second row 1, while the click goes straight to row 2. Enter without
    // a highlight takes the first match.
    const Case cases[] = {
        {"Enter, none highlighted", "sek", [] { press(Qt::Key_Return); }, "Swedish Crowns"},
        {"Down and Enter", "ollar",
         [] {
             press(Qt::Key_Down);
             press(Qt::Key_Down);
             press(Qt::Key_Enter);
         },
         "Australian Dollars"},
        {"a click", "ollar",
         [] {
             QAbstractItemView *list = matchList();
             const QRect entry = list->visualRect(list->model()->index(2, 0));
             // visualRect() is in the coordinates of the viewport, so the click must go there and
             // not to the list itself.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
             processEvents();
         },
         "Canadian Dollars"},
    };
    openConfiguration();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retype(QString::fromLatin1(c.typed));
        press(Qt::Key_F4);
        // The click below reads through the list's pointer, so there must be a list before
        // anything is chosen.
        ASSERT_NE(matchList(), nullptr);
        c.choose();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(combo()->currentText(), c.chosen);
        // The choice also moves the box's current entry. Comparing the field's text alone would
        // miss an index left on another currency.
        EXPECT_EQ(combo()->itemText(combo()->currentIndex()), c.chosen);
        // Editing the name after the choice opens nothing again.
        press(Qt::Key_Backspace);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(CurrencyComboTest, EscapeClosesTheMatchesAndKeepsTheTypedText) {
    openConfiguration();
    retype(QStringLiteral("ollar"));
    press(Qt::Key_F4);
    press(Qt::Key_Down); // shows the highlighted name in the field
    press(Qt::Key_Down);
    ASSERT_NE(matchList(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // By now the field had shown "Australian Dollars" for the highlighted row. Escape has to bring
    // back the typed text, not keep that name.
    EXPECT_EQ(combo()->currentText(), "ollar");
    // The field still has the focus with the cursor at the end, so typing simply goes on, and the
    // closed list stays closed.
    type(QStringLiteral("s"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(combo()->currentText(), "ollars");
}

// The tips follow the model's rates and language, in both boxes and in the
// list of matches.
TEST_F(CurrencyComboTest, TipsFollowTheRatesAndTheLanguage) {
    openConfiguration();
    // A name that is not in the box gives findText() -1 and so an empty tip, which fails the
    // comparison.
    auto tip = [](CurrencyCombo *box, const char *name) {
        return box->itemData(box->findText(QString::fromLatin1(name)), Qt::ToolTipRole).toString();
    };
    model->setLanguageCode(solvano::LanguageCode::English);
    for (CurrencyCombo *box : {configWindow->primaryCombo, configWindow->secondaryCombo}) {
        // The three forms of a tip: a currency without a rate, a rate with its day, and a fixed
        // rate, which has no day.
        EXPECT_EQ(tip(box, "Swedish Crowns"), "SEK (no rate yet)");
        EXPECT_EQ(tip(box, "USA Dollars"), "USD 1,16675 (05.01.1999)");
        EXPECT_EQ(tip(box, "Greek Drachmas"), "GRD 340,750 (fixed)");
    }

    // The rates are copied, changed and set as a whole. The tips can change only with setRates(),
    // not with the calls on the copy.
    solvano::Rates rates = model->rates();
    // This rate is given with a dot and shown with a comma. It carries its own day, while the
    // dollar, a rate with a field, shows the day set for all the fields.
    rates.book.setOtherRate(QStringLiteral("SEK"), QStringLiteral("10.9455"), QDate(2026, 12, 15));
    rates.book.setFieldText("USD", QStringLiteral("1,2"));
    rates.book.setFieldsDay(QStringLiteral("16.12.2026"));
    model->setRates(rates);
    for (CurrencyCombo *box : {configWindow->primaryCombo, configWindow->secondaryCombo}) {
        EXPECT_EQ(tip(box, "Swedish Crowns"), "SEK 10,9455 (15.12.2026)");
        EXPECT_EQ(tip(box, "USA Dollars"), "USD 1,2 (16.12.2026)");
    }
    // Only the language changes here, and the tips must follow without new rates.
    model->setLanguageCode(solvano::LanguageCode::Italian);
    for (CurrencyCombo *box : {configWindow->primaryCombo, configWindow->secondaryCombo})
        EXPECT_EQ(tip(box, "Greek Drachmas"), "GRD 340,750 (fisso)");

    retype(QStringLiteral("sek"));
    press(Qt::Key_F4);
    ASSERT_NE(matchList(), nullptr);
    // The list of matches has a model of its own, which has to pass the tips on from the box.
    EXPECT_EQ(matchList()->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
              "SEK 10,9455 (15.12.2026)");
    closeLists();
}

// A new tip for the entry the box last chose must not put that entry's name
// over what the user has typed since.
TEST_F(CurrencyComboTest, ANewTipKeepsTheTypedText) {
    openConfiguration();
    // Makes Swedish Crowns the current entry. Typing "swe" afterwards changes the field but not
    // the current entry, so the new tip below lands on exactly this one.
    combo()->setCurrentIndex(combo()->findText(QStringLiteral("Swedish Crowns")));
    retype(QStringLiteral("swe"));
    // Setting the field's text would move the cursor to the end, so a cursor still at 1 shows that
    // the text was not even set to the same value again.
    combo()->lineEdit()->setCursorPosition(1);
    solvano::Rates rates = model->rates();
    rates.book.setOtherRate(QStringLiteral("SEK"), QStringLiteral("10.9455"), QDate(2026, 12, 15));
    model->setRates(rates);
    // Makes sure that the current entry really got the new tip. Otherwise the unchanged text would
    // prove nothing.
    ASSERT_EQ(combo()->itemData(combo()->currentIndex(), Qt::ToolTipRole).toString(),
              "SEK 10,9455 (15.12.2026)");
    EXPECT_EQ(combo()->currentText(), "swe");
    EXPECT_EQ(combo()->lineEdit()->cursorPosition(), 1);
}

} // namespace
