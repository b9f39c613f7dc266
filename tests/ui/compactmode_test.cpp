// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "platform/systemvalues.h"
#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using solvano::ui::outerGeometry;

namespace {

// Adds a start under a chosen screen resolution to the common fixture. The tests enter and leave
// compact mode through the same checkable action, so a second trigger undoes the first.
class CompactMode : public FormsTest {
protected:
    // The resolution has the form "width,height". It is put in place before start(), and the other
    // system values keep what systemValues() returned.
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
    // Five resolutions have a parking place of their own. For "1152,864" and for an empty text the
    // window stays where the loop put it, at (64, 93).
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
        // The resolution changes while the window is already open, so the parking place has to be
        // looked up when compact mode is entered, not once at the start.
        useScreenResolution(QString::fromLatin1(c.resolution));
        // None of the parking places is (64, 93), so a window still found there was not parked.
        mainWindow->move(64, 93);
        mainWindow->compactModeAction->trigger();
        EXPECT_EQ(outerGeometry(mainWindow).topLeft(), c.topLeft);
        EXPECT_EQ(mainWindow->centralWidget()->size(), QSize(240, 45));
        EXPECT_EQ(mainWindow->windowTitle(), "Solvano");
        EXPECT_TRUE(mainWindow->compactModeAction->isChecked());
        EXPECT_FALSE(mainWindow->configureAction->isVisible());
        EXPECT_FALSE(mainWindow->quitAction->isVisible());
        EXPECT_FALSE(mainWindow->helpAction->isVisible());
        // Leaves compact mode again. Otherwise the next round's trigger would leave it instead of
        // entering it.
        mainWindow->compactModeAction->trigger();
    }
}

TEST_F(CompactMode, LeavingRestoresMenuCaptionAndPlace) {
    startAt("800,600");
    mainWindow->stayOnTopAction->trigger(); // stay on top off: compact mode does not touch it
    mainWindow->compactModeAction->trigger();
    mainWindow->configureAction->setVisible(true); // the popup's Configure still works
    mainWindow->popupConfigureAction->trigger();
    EXPECT_TRUE(configWindow->isVisible());
    mainWindow->compactModeAction->trigger();

    EXPECT_FALSE(mainWindow->compactModeAction->isChecked());
    EXPECT_FALSE(mainWindow->stayOnTopAction->isChecked());
    EXPECT_EQ(mainWindow->windowTitle(), "Solvano (International Edition)");
    // Nothing in this test moves the window by hand, so this is the place and size it had before
    // it was parked at (555, 480).
    EXPECT_EQ(outerGeometry(mainWindow), QRect(62, 91, 274, 137));
    EXPECT_TRUE(mainWindow->quitAction->isVisible());
    EXPECT_TRUE(mainWindow->helpAction->isVisible());
    EXPECT_TRUE(mainWindow->menuBar()->isVisible());
    // The configuration window was opened during compact mode, and leaving the mode closes it too.
    EXPECT_FALSE(configWindow->isVisible());
    EXPECT_FALSE(ratesWindow->isVisible());
}

// At top 480 the configuration window would fall off the screen.
TEST_F(CompactMode, ConfigurePlacementRule) {
    startAt("800,600");
    mainWindow->compactModeAction->trigger();
    mainWindow->popupConfigureAction->trigger();
    // The place is worked out as if the main window still stood at (62, 91): left 62, and top 91
    // plus the height of the compact window.
    EXPECT_EQ(outerGeometry(configWindow).topLeft(),
              QPoint(62, outerGeometry(mainWindow).height() + 91));
    configWindow->close();

    // The main menu's item does not apply the rule.
    mainWindow->configureAction->trigger();
    const QRect main = outerGeometry(mainWindow);
    EXPECT_EQ(outerGeometry(configWindow).topLeft(),
              QPoint(main.left(), main.top() + main.height()));
    configWindow->close();

    // Leaves and enters again, since the new resolution takes effect on entering.
    mainWindow->compactModeAction->trigger();
    useScreenResolution(QStringLiteral("640,480"));
    mainWindow->compactModeAction->trigger();
    mainWindow->popupConfigureAction->trigger();
    const QRect compact = outerGeometry(mainWindow);
    // At this resolution the compact window's top is 360, not 480, and the configuration window
    // opens straight below it, at the same left edge of 395.
    EXPECT_EQ(outerGeometry(configWindow).topLeft(), QPoint(395, compact.top() + compact.height()));
}

TEST_F(CompactMode, RatesNextWithSpeedyAccessEntersIt) {
    startAt("800,600");
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->compactModeButton->click();
    // If the click had not checked the button, the Next below would not be asked to enter compact
    // mode.
    ASSERT_TRUE(ratesWindow->compactModeButton->isChecked());
    ratesWindow->nextButton->click();

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_TRUE(mainWindow->compactModeAction->isChecked());
    EXPECT_EQ(outerGeometry(mainWindow).topLeft(), QPoint(555, 480));
    EXPECT_FALSE(configWindow->isVisible());
    EXPECT_FALSE(ratesWindow->isVisible());
    // The choice counts for one Next: the button is unchecked again afterwards.
    EXPECT_FALSE(ratesWindow->compactModeButton->isChecked());
    // Entering compact mode does not replace the saving: the dollar rate is stored by the same
    // Next.
    EXPECT_EQ(stored("USD"), "1,16675");
}

} // namespace
