// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class MainWindow : public FormsTest {};

// Only the double-click event itself: a test's synthetic release would land
// on the freshly opened menu and close it.
void doubleClick(QWidget *target, QPoint pos) {
    QMouseEvent event(QEvent::MouseButtonDblClick, pos, target->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    processEvents();
}

TEST_F(MainWindow, StartsAsDesigned) {
    start();
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Solvano  (International Edition)"));
    EXPECT_EQ(Form1->centralWidget()->size(), QSize(271, 90));
    EXPECT_EQ(solvano::ui::outerGeometry(Form1).topLeft(), QPoint(64, 93));
    EXPECT_FALSE(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Form1->windowFlags() & Qt::WindowStaysOnTopHint);

    struct Row {
        QWidget *control;
        QPoint topLeft;
    };
    for (const Row &row :
         {Row{Form1->Label1, {216, 72}}, Row{Form1->Label2, {8, 16}}, Row{Form1->Label3, {8, 48}},
          Row{Form1->Label4, {8, 72}}, Row{Form1->Label5, {104, 72}}, Row{Form1->Edit1, {104, 8}},
          Row{Form1->Edit2, {104, 40}}}) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(row.control->pos(), row.topLeft);
    }
    EXPECT_EQ(Form1->Edit1->size(), QSize(161, 21));
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("Marbelin"));
    EXPECT_EQ(Form1->Label2->text(), QStringLiteral("Italian Liras"));
    EXPECT_EQ(Form1->Label3->text(), QStringLiteral("Euro"));
    EXPECT_EQ(Form1->Label5->text(), QStringLiteral("1936,27"));
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_FALSE(Form4->isVisible());
}

TEST_F(MainWindow, MenusInDesignOrder) {
    QStringList bar;
    for (QAction *action : Form1->menuBar()->actions())
        bar << action->objectName() + QLatin1Char('=') + action->text();
    EXPECT_EQ(bar, QStringList({"MainMenu=&Configuration", "Opzioni1=&Help", "Esci=&Quit"}));

    QStringList popup;
    for (QAction *action : Form1->PopupMenu1->actions())
        popup << action->objectName() + QLatin1Char('=') + action->text();
    EXPECT_EQ(popup,
              QStringList({"AOT=&Stay On Top", "N1=&Speedy  Access", "Configuration2=&Configure",
                           "Configuration1=&Help", "Quit1=", "Quit2=&Quit"}));
    EXPECT_TRUE(Form1->AOT->isChecked());
    EXPECT_FALSE(Form1->N1->isChecked());
    EXPECT_TRUE(Form1->Quit1->isSeparator());
}

TEST_F(MainWindow, StayOnTopTogglesAndComesBack) {
    start();
    Form1->AOT->trigger();
    EXPECT_FALSE(Form1->AOT->isChecked());
    EXPECT_FALSE(Form1->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Form1->isVisible());
    Form1->AOT->trigger();
    EXPECT_TRUE(Form1->AOT->isChecked());
    EXPECT_TRUE(Form1->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(MainWindow, DoubleClickOnTheClientAreaOpensThePopupAtTheCorner) {
    start();
    doubleClick(Form1->centralWidget(), QPoint(90, 34));
    ASSERT_TRUE(Form1->PopupMenu1->isVisible());
    EXPECT_EQ(Form1->PopupMenu1->pos(),
              solvano::ui::outerGeometry(Form1).topLeft() + QPoint(12, 12));
    Form1->PopupMenu1->hide();

    doubleClick(Form1->Label2, QPoint(2, 2));
    doubleClick(Form1->Edit1, QPoint(2, 2));
    EXPECT_FALSE(Form1->PopupMenu1->isVisible());
}

TEST_F(MainWindow, HelpOpensOnceAndSecondaryWindowsOnlyHide) {
    start();
    Form1->Opzioni1->trigger();
    Form1->Configuration1->trigger();
    EXPECT_TRUE(Form3->isVisible());
    Form3->close();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form1->isVisible());

    Form1->MainMenu->trigger();
    Form4->Edit1->setText(QStringLiteral("typed"));
    Form2->close();
    Form1->MainMenu->trigger();
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form4->Edit1->text(), QStringLiteral("typed"));
}

TEST_F(MainWindow, HelpTextIsReadOnlyAndSelectable) {
    Form1->Opzioni1->trigger();
    auto *memo = Form3->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    ASSERT_TRUE(memo);
    const QString before = memo->toPlainText();
    EXPECT_TRUE(before.contains(QStringLiteral("To select the currencies you want toconvert")));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("xyz"));
    EXPECT_EQ(memo->toPlainText(), before);
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(memo->textCursor().selectedText().isEmpty());
}

// The first ten lines are the design's, blanks at their ends included; the
// closing three give the licence, the lack of warranty and an address.
TEST_F(MainWindow, HelpTextKeepsTheDesignLinesAndClosesWithTheLicence) {
    const QStringList lines = Form3->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 13);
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
    const QString closing = lines.mid(10).join(QLatin1Char(' '));
    EXPECT_TRUE(closing.contains(QStringLiteral("software libero"))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("GNU GPL, versione 3 o successiva")))
        << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("senza alcuna garanzia"))) << closing.toStdString();
    EXPECT_TRUE(lines[12].contains(QLatin1Char('@'))) << lines[12].toStdString();
}

} // namespace
