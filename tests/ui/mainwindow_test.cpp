// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Drives the application's real windows through widgets, menu actions and synthetic events, and
// compares what they show with exact expected positions, captions and help text. The empty class
// gives the tests their suite name and takes its window pointers and helpers from the shared
// fixture. Tests of placement, window flags or clicks call start() first, while those that only
// read menus or help text do without it. Strings are compared character by character, so doubled
// blanks and odd spellings in them count.
class MainWindow : public FormsTest {};

// Only the double-click event itself: a test's synthetic release would land
// on the freshly opened menu and close it.
void doubleClick(QWidget *target, QPoint pos) {
    // The position is local to the target, and the global one is derived from it so that both
    // describe the same spot.
    QMouseEvent event(QEvent::MouseButtonDblClick, pos, target->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously and takes no ownership, so the event can live on the stack.
    // The pending events are then run so that callers see the finished result.
    QApplication::sendEvent(target, &event);
    processEvents();
}

TEST_F(MainWindow, StartsAsDesigned) {
    start();
    EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("Solvano  (International Edition)"));
    // This measures the client area alone, without menu bar or frame, whereas the next check takes
    // the corner of the outer frame.
    EXPECT_EQ(mainWindow->centralWidget()->size(), QSize(271, 90));
    EXPECT_EQ(solvano::ui::outerGeometry(mainWindow).topLeft(), QPoint(64, 93));
    EXPECT_FALSE(mainWindow->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(mainWindow->windowFlags() & Qt::WindowStaysOnTopHint);

    struct Row {
        QWidget *control;
        QPoint topLeft;
    };
    for (const Row &row :
         {Row{mainWindow->brandLabel, {216, 72}}, Row{mainWindow->primaryLabel, {8, 16}},
          Row{mainWindow->secondaryLabel, {8, 48}}, Row{mainWindow->factorCaption, {8, 72}},
          Row{mainWindow->factorLabel, {104, 72}}, Row{mainWindow->amountEdit, {104, 8}},
          Row{mainWindow->resultEdit, {104, 40}}}) {
        // Names the control in a failure message, since all rows share one comparison.
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(row.control->pos(), row.topLeft);
    }
    EXPECT_EQ(mainWindow->amountEdit->size(), QSize(161, 21));
    EXPECT_EQ(mainWindow->brandLabel->text(), QStringLiteral("Marbelin"));
    EXPECT_EQ(mainWindow->primaryLabel->text(), QStringLiteral("Italian Liras"));
    EXPECT_EQ(mainWindow->secondaryLabel->text(), QStringLiteral("Euro"));
    EXPECT_EQ(mainWindow->factorLabel->text(), QStringLiteral("1936,27"));
    EXPECT_FALSE(configWindow->isVisible());
    EXPECT_FALSE(helpWindow->isVisible());
    EXPECT_FALSE(ratesWindow->isVisible());
}

// The design's items in their order with their texts; ours, the rates over
// time, goes before Help in both menus.
TEST_F(MainWindow, MenusInDesignOrder) {
    QStringList bar;
    for (QAction *action : mainWindow->menuBar()->actions())
        bar << action->objectName() + QLatin1Char('=') + action->text();
    // Joining object name and caption lets a single comparison catch a wrong order, a renamed
    // action or a changed mnemonic.
    EXPECT_EQ(bar, QStringList({"MainMenu=&Configuration", "OverTime1=Rates &over time",
                                "Opzioni1=&Help", "Esci=&Quit"}));

    QStringList popup;
    for (QAction *action : mainWindow->popupMenu->actions())
        popup << action->objectName() + QLatin1Char('=') + action->text();
    // An entry with nothing after the equals sign, such as Quit1, is an action without text.
    EXPECT_EQ(popup, QStringList({"AOT=&Stay On Top", "N1=&Speedy  Access",
                                  "Configuration2=&Configure", "OverTime2=Rates &over time",
                                  "Configuration1=&Help", "Quit1=", "Quit2=&Quit"}));
    EXPECT_TRUE(mainWindow->stayOnTopAction->isChecked());
    EXPECT_FALSE(mainWindow->compactModeAction->isChecked());
    EXPECT_TRUE(mainWindow->popupSeparator->isSeparator());
}

TEST_F(MainWindow, StayOnTopTogglesAndComesBack) {
    start();
    mainWindow->stayOnTopAction->trigger();
    EXPECT_FALSE(mainWindow->stayOnTopAction->isChecked());
    EXPECT_FALSE(mainWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a widget when its window flags change, so this fails if the window is not shown
    // again after the toggle.
    EXPECT_TRUE(mainWindow->isVisible());
    mainWindow->stayOnTopAction->trigger();
    EXPECT_TRUE(mainWindow->stayOnTopAction->isChecked());
    EXPECT_TRUE(mainWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(MainWindow, DoubleClickOnTheClientAreaOpensThePopupAtTheCorner) {
    start();
    doubleClick(mainWindow->centralWidget(), QPoint(90, 34));
    ASSERT_TRUE(mainWindow->popupMenu->isVisible());
    // The menu's place depends on the window, not on the click: with the frame at (64, 93) it
    // opens at (76, 105), though the click was at (90, 34).
    EXPECT_EQ(mainWindow->popupMenu->pos(),
              solvano::ui::outerGeometry(mainWindow).topLeft() + QPoint(12, 12));
    // Without this the menu would still be open and the last check could not tell whether the next
    // two double-clicks opened it.
    mainWindow->popupMenu->hide();

    // Qt passes a mouse event that a child ignores on to its parent, so a double-click on a label
    // can also reach the client area; it must not open the menu there.
    doubleClick(mainWindow->primaryLabel, QPoint(2, 2));
    doubleClick(mainWindow->amountEdit, QPoint(2, 2));
    EXPECT_FALSE(mainWindow->popupMenu->isVisible());
}

TEST_F(MainWindow, HelpOpensOnceAndSecondaryWindowsOnlyHide) {
    start();
    mainWindow->helpAction->trigger();
    // Help is asked for again, from the other menu, while its window is already open.
    mainWindow->popupHelpAction->trigger();
    EXPECT_TRUE(helpWindow->isVisible());
    helpWindow->close();
    EXPECT_FALSE(helpWindow->isVisible());
    EXPECT_TRUE(mainWindow->isVisible());

    mainWindow->configureAction->trigger();
    // The typed text stands in for unsaved input: it is still there at the end only if closing and
    // reopening the configuration neither rebuilds nor refills the rate fields.
    ratesWindow->rateEdits[0]->setText(QStringLiteral("typed"));
    configWindow->close();
    mainWindow->configureAction->trigger();
    EXPECT_TRUE(configWindow->isVisible());
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), QStringLiteral("typed"));
}

TEST_F(MainWindow, HelpTextIsReadOnlyAndSelectable) {
    mainWindow->helpAction->trigger();
    auto *memo = helpWindow->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    // Stops the test here if no such child exists, because the pointer is used right below.
    ASSERT_TRUE(memo);
    const QString before = memo->toPlainText();
    // The run-together "toconvert" belongs to the expected help text, so correcting it only here
    // would break the match.
    EXPECT_TRUE(before.contains(QStringLiteral("To select the currencies you want toconvert")));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("xyz"));
    EXPECT_EQ(memo->toPlainText(), before);
    // Select-all must still work although typing changes nothing, which tells a read-only field
    // from a disabled one.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(memo->textCursor().selectedText().isEmpty());
}

// The first ten lines are the design's, blanks at their ends included; the
// next three give the licence, the lack of warranty and an address; below
// them a paragraph in each language tells of the rates over time and the
// command line, by the menu's caption in that language.
TEST_F(MainWindow, HelpTextKeepsTheDesignLinesAndClosesWithTheLicence) {
    const QStringList lines = helpWindow->helpText->toPlainText().split(QLatin1Char('\n'));
    // Ten design lines, three closing lines and four pairs of a blank and a paragraph make 21.
    // Being an assertion, it also guards the indexing below, which reaches lines[20].
    ASSERT_EQ(lines.size(), 21);
    const QStringList designLines = {
        QString(),
        QString::fromUtf8("Per selezionare le valute da convertire e la lingua nei menù, vai "),
        QStringLiteral("su Configura."),
        QString(),
        QStringLiteral("To select the currencies you want toconvert and the language, "),
        QStringLiteral("go on Configure"),
        QString(),
        QStringLiteral("Pour selectioner les monnais qui tu veux converti et la langue, "),
        QStringLiteral("tu dois aller on Configurer"),
        QString(),
    };
    EXPECT_EQ(lines.mid(0, 10), designLines);
    // Joining with blanks lets a phrase be found even where it runs over a line end.
    const QString closing = lines.mid(10).join(QLatin1Char(' '));
    EXPECT_TRUE(closing.contains(QStringLiteral("software libero"))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("GNU GPL, versione 3 o successiva")))
        << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("senza alcuna garanzia"))) << closing.toStdString();
    EXPECT_TRUE(lines[12].contains(QLatin1Char('@'))) << lines[12].toStdString();

    const char *const overTimeCaptions[] = {"Tassi nel tempo", "Rates over time", "Historique",
                                            "Historial"};
    // Captions must stand in the order of the paragraphs: i = 0 reads the blank at 13 and the text
    // at 14, i = 3 those at 19 and 20.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(overTimeCaptions[i]);
        EXPECT_TRUE(lines[13 + 2 * i].isEmpty());
        const QString paragraph = lines[14 + 2 * i];
        EXPECT_TRUE(paragraph.startsWith(QString::fromUtf8(overTimeCaptions[i])));
        EXPECT_TRUE(paragraph.contains(QStringLiteral("solvano --help")));
    }
}

} // namespace
