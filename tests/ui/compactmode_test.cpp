// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "platform/systemvalues.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using solvano::ui::outerGeometry;

namespace {

class CompactMode : public FormsTest {
protected:
    void startAt(const char *resolution) {
        solvano::SystemValues system = solvano::systemValues();
        system.resolution = QString::fromLatin1(resolution);
        setSystemValues(system);
        start();
    }
};

TEST_F(CompactMode, ParksTheWindowByResolution) {
    struct Case {
        const char *resolution;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"640,480", {395, 360}},
        {"800,600", {555, 480}},
        {"1024,768", {779, 480}},
        {"1280,1024", {1035, 904}},
        {"1600,1200", {1355, 1080}},
        {"1152,864", {64, 93}},
        {"", {64, 93}},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resolution);
        solvano::screenResolution = QString::fromLatin1(c.resolution);
        Form1->move(64, 93);
        Form1->N1->trigger();
        EXPECT_EQ(outerGeometry(Form1).topLeft(), c.topLeft);
        EXPECT_EQ(Form1->centralWidget()->size(), QSize(240, 45));
        EXPECT_EQ(Form1->windowTitle(), "Solvano");
        EXPECT_TRUE(Form1->N1->isChecked());
        EXPECT_FALSE(Form1->MainMenu->isVisible());
        EXPECT_FALSE(Form1->Esci->isVisible());
        EXPECT_FALSE(Form1->Opzioni1->isVisible());
        Form1->N1->trigger();
    }
}

TEST_F(CompactMode, LeavingRestoresMenuCaptionAndPlace) {
    startAt("800,600");
    Form1->AOT->trigger(); // stay on top off: compact mode does not touch it
    Form1->N1->trigger();
    Form1->MainMenu->setVisible(true); // the popup's Configure still works
    Form1->Configuration2->trigger();
    EXPECT_TRUE(Form2->isVisible());
    Form1->N1->trigger();

    EXPECT_FALSE(Form1->N1->isChecked());
    EXPECT_FALSE(Form1->AOT->isChecked());
    EXPECT_EQ(Form1->windowTitle(), "Solvano (International Edition)");
    EXPECT_EQ(outerGeometry(Form1), QRect(62, 91, 274, 137));
    EXPECT_TRUE(Form1->Esci->isVisible());
    EXPECT_TRUE(Form1->Opzioni1->isVisible());
    EXPECT_TRUE(Form1->menuBar()->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form4->isVisible());
}

// At top 480 the configuration window would fall off the screen.
TEST_F(CompactMode, ConfigurePlacementRule) {
    startAt("800,600");
    Form1->N1->trigger();
    Form1->Configuration2->trigger();
    EXPECT_EQ(outerGeometry(Form2).topLeft(), QPoint(62, outerGeometry(Form1).height() + 91));
    Form2->close();

    // The main menu's item does not apply the rule.
    Form1->MainMenuClick();
    const QRect main = outerGeometry(Form1);
    EXPECT_EQ(outerGeometry(Form2).topLeft(), QPoint(main.left(), main.top() + main.height()));
    Form2->close();

    Form1->N1->trigger();
    solvano::screenResolution = QStringLiteral("640,480");
    Form1->N1->trigger();
    Form1->Configuration2->trigger();
    const QRect compact = outerGeometry(Form1);
    EXPECT_EQ(outerGeometry(Form2).topLeft(), QPoint(395, compact.top() + compact.height()));
}

TEST_F(CompactMode, RatesNextWithSpeedyAccessEntersIt) {
    startAt("800,600");
    Form1->MainMenu->trigger();
    Form2->BitBtn1->click();
    Form4->RadioButton1->click();
    ASSERT_TRUE(Form4->RadioButton1->isChecked());
    Form4->Button2->click();

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_TRUE(Form1->N1->isChecked());
    EXPECT_EQ(outerGeometry(Form1).topLeft(), QPoint(555, 480));
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_FALSE(Form4->RadioButton1->isChecked());
    EXPECT_EQ(stored("USD"), "1,16675");
}

} // namespace
