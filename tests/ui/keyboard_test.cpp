// SPDX-License-Identifier: GPL-3.0-or-later
// The program by keyboard: the popup's items through the main window's
// fields (Menu key, Shift+F10, right-click), Qt's own texts in the program's
// language, and the Tab order of every window.
#include "support/forms_fixture.h"

#include "ui/configurationwindow.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

class Keyboard : public FormsTest {
protected:
    void TearDown() override {
        closeMenus();
        FormsTest::TearDown();
    }

    // The offscreen platform makes no context menu event from a key: send
    // the one Qt makes for the Menu key, at the text cursor.
    static void pressMenuKey(QLineEdit *field) {
        const QPoint at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &event);
        processEvents();
    }

    static QStringList texts(const QList<QAction *> &actions) {
        QStringList texts;
        for (const QAction *action : actions)
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    static QMenu *openMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    static void closeMenus() {
        for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
        processEvents();
    }
};

// The field's own edit actions, a separator, then the popup's items: the
// very same actions, so check marks and handlers are the popup's.
TEST_F(Keyboard, EveryWayToAFieldsMenuShowsEditActionsThenThePopupsItems) {
    struct Way {
        const char *name;
        void (*open)(QLineEdit *);
    };
    const Way ways[] = {
        {"Menu key", [](QLineEdit *field) { pressMenuKey(field); }},
        {"Shift+F10",
         [](QLineEdit *field) {
             QTest::keyClick(field, Qt::Key_F10, Qt::ShiftModifier);
             processEvents();
         }},
        {"right-click",
         [](QLineEdit *field) {
             QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                     field->mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(field, &event);
             processEvents();
         }},
    };
    start();
    for (QLineEdit *field : {mainWindow->amountEdit, mainWindow->resultEdit}) {
        for (const Way &way : ways) {
            SCOPED_TRACE(field->objectName().toStdString() + " by " + way.name);
            way.open(field);
            QMenu *menu = openMenu();
            ASSERT_NE(menu, nullptr);
            ASSERT_NE(menu, mainWindow->popupMenu);
            const QList<QAction *> items = menu->actions();
            const QList<QAction *> popup = mainWindow->popupMenu->actions();
            ASSERT_GT(items.size(), popup.size() + 1);
            const qsizetype own = items.size() - popup.size() - 1;
            EXPECT_EQ(items.mid(own + 1), popup);
            EXPECT_TRUE(items[own]->isSeparator());
            const std::unique_ptr<QMenu> usual(field->createStandardContextMenu());
            EXPECT_EQ(texts(items.mid(0, own)), texts(usual->actions()));
            EXPECT_TRUE(mainWindow->stayOnTopAction->isCheckable() &&
                        mainWindow->stayOnTopAction->isChecked());
            EXPECT_TRUE(mainWindow->compactModeAction->isCheckable() &&
                        !mainWindow->compactModeAction->isChecked());
            EXPECT_FALSE(mainWindow->popupMenu->isVisible());
            closeMenus();
        }
    }
}

struct PopupItem {
    const char *name;
    QAction *solvano::ui::MainWindow::*item;
    bool (*done)(); // the handler's effect is there
};

void PrintTo(const PopupItem &item, std::ostream *out) {
    *out << item.name;
}

const PopupItem kPopupItems[] = {
    {"AOT", &solvano::ui::MainWindow::stayOnTopAction,
     [] {
         return !FormsTest::mainWindow->stayOnTopAction->isChecked() &&
                !(FormsTest::mainWindow->windowFlags() & Qt::WindowStaysOnTopHint);
     }},
    {"N1", &solvano::ui::MainWindow::compactModeAction,
     [] { return FormsTest::mainWindow->compactModeAction->isChecked(); }},
    {"Configuration2", &solvano::ui::MainWindow::popupConfigureAction,
     [] { return FormsTest::configWindow->isVisible(); }},
    {"Configuration1", &solvano::ui::MainWindow::popupHelpAction,
     [] { return FormsTest::helpWindow->isVisible(); }},
    {"Quit2", &solvano::ui::MainWindow::popupQuitAction,
     [] { return !FormsTest::mainWindow->isVisible(); }},
};

class FieldMenuItem : public Keyboard, public ::testing::WithParamInterface<PopupItem> {};

// An item chosen with the keyboard in a field's menu runs the popup's
// handler.
TEST_P(FieldMenuItem, ChosenByKeyboardRunsThePopupsHandler) {
    start();
    pressMenuKey(mainWindow->amountEdit);
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->setActiveAction(mainWindow->*GetParam().item);
    QTest::keyClick(menu, Qt::Key_Return);
    processEvents();
    EXPECT_TRUE(GetParam().done());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(PopupItems, FieldMenuItem, ::testing::ValuesIn(kPopupItems),
                         [](const auto &info) { return std::string(info.param.name); });

// A right-click on the window itself still opens the popup, not a field's
// menu.
TEST_F(Keyboard, ThePopupStaysTheWindowsOwnMenu) {
    start();
    QWidget *client = mainWindow->centralWidget();
    const QPoint empty(90, 34);
    ASSERT_EQ(client->childAt(empty), nullptr);
    QContextMenuEvent event(QContextMenuEvent::Mouse, empty, client->mapToGlobal(empty));
    QApplication::sendEvent(client, &event);
    processEvents();
    EXPECT_EQ(openMenu(), mainWindow->popupMenu);
}

// Qt's own texts follow the program's language, switching with it, and come
// back to English.
TEST_F(Keyboard, QtsOwnTextsFollowTheLanguage) {
    struct Language {
        const char *name;
        int code;
        const char *undo, *paste, *ok;
    };
    const Language languages[] = {
        {"Italian", 410, "Ann&ulla", "&Incolla", "OK"},
        {"French", 2, "&Annuler", "Co&ller", "OK"},
        {"Spanish", 3, "&Deshacer", "&Pegar", "Aceptar"},
        {"English", 1, "&Undo", "&Paste", "OK"},
    };
    start();
    for (const Language &language : languages) {
        SCOPED_TRACE(language.name);
        model->setLanguageCode(language.code);
        windows->applyLanguage();
        pressMenuKey(mainWindow->amountEdit);
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr);
        // Undo and Paste, the first and sixth items, without their shortcuts.
        const QStringList shown = texts(menu->actions());
        ASSERT_GT(shown.size(), 5);
        EXPECT_EQ(shown[0].section(QLatin1Char('\t'), 0, 0), QString::fromUtf8(language.undo));
        EXPECT_EQ(shown[5].section(QLatin1Char('\t'), 0, 0), QString::fromUtf8(language.paste));
        closeMenus();

        QMessageBox box(QMessageBox::Critical, QStringLiteral("Solvano"), QStringLiteral("x"),
                        QMessageBox::Ok);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8(language.ok));
    }
}

// Tab visits every control of a window in the design's order and comes
// back to the first. The language buttons are one stop, at the checked one
// (Italian here), as radio buttons are; the arrow keys move among them.
TEST_F(Keyboard, TabVisitsEveryControlInTheDesignsOrder) {
    struct Window {
        QWidget *window;
        QStringList order;
    };
    start();
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    mainWindow->helpAction->trigger();
    processEvents();
    ASSERT_TRUE(configWindow->italianButton->isChecked());
    const Window windows[] = {
        {mainWindow, {"Edit1", "Edit2"}},
        {configWindow,
         {"RadioButton1", "ComboBox1", "ComboBox2", "Button1", "Button2", "BitBtn1", "CheckBox1"}},
        {helpWindow, {"Memo1"}},
        {ratesWindow,
         {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Button1", "Edit7", "Button2",
          "RadioButton1"}},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.window->objectName().toStdString());
        auto *first = w.window->findChild<QWidget *>(w.order.first());
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (qsizetype step = 0; step <= w.order.size(); ++step) {
            QWidget *focus = w.window->focusWidget();
            // An editable combo box's inner field stands for the box.
            while (focus && !w.order.contains(focus->objectName()))
                focus = focus->parentWidget();
            visited << (focus ? focus->objectName() : QStringLiteral("<none>"));
            QTest::keyClick(w.window->focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(visited, w.order + QStringList{w.order.first()});
    }
}

// Within the language group the arrow keys go from button to button as they
// stand, checking each; Tab then leaves the group.
TEST_F(Keyboard, ArrowKeysReachEveryLanguageButton) {
    start();
    mainWindow->configureAction->trigger();
    processEvents();
    configWindow->italianButton->setFocus(Qt::TabFocusReason);
    struct Step {
        Qt::Key key;
        const char *reached;
    };
    const Step steps[] = {{Qt::Key_Right, "RadioButton2"},
                          {Qt::Key_Down, "RadioButton4"},
                          {Qt::Key_Left, "RadioButton3"},
                          {Qt::Key_Up, "RadioButton1"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.reached);
        QTest::keyClick(configWindow->focusWidget(), step.key);
        ASSERT_NE(configWindow->focusWidget(), nullptr);
        EXPECT_EQ(configWindow->focusWidget()->objectName(), QLatin1String(step.reached));
        EXPECT_TRUE(qobject_cast<QAbstractButton *>(configWindow->focusWidget())->isChecked());
    }
    QTest::keyClick(configWindow->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(configWindow->focusWidget(), static_cast<QWidget *>(configWindow->primaryCombo));
}

} // namespace
