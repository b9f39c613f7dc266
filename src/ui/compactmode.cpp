// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemvalues.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QMenuBar>

namespace solvano::ui {
namespace {

struct CompactPlace {
    const char *resolution;
    QPoint topLeft;
};

// Where compact mode parks the window, by screen resolution. At 1024,768 the
// window sits at top 480, like at 800,600.
constexpr CompactPlace kCompactPlaces[] = {
    {"640,480", {395, 360}},    {"800,600", {555, 480}},     {"1024,768", {779, 480}},
    {"1280,1024", {1035, 904}}, {"1600,1200", {1355, 1080}},
};

void setMenuCommandsVisible(MainWindow *window, bool visible) {
    window->configureAction->setVisible(visible);
    window->overTimeAction->setVisible(visible);
    window->quitAction->setVisible(visible);
    window->helpAction->setVisible(visible);
    // A bar with no command would only take room from the amount field.
    window->menuBar()->setVisible(visible);
}

} // namespace

// The configuration and rates windows close, and the rates window's request
// for compact mode is used up (windows.cpp).
void MainWindow::enterCompactMode() {
    setMenuCommandsVisible(this, false);
    resize(240, 45);
    setWindowTitle(QStringLiteral("Solvano"));
    const QString resolution = systemValues().resolution;
    for (const CompactPlace &place : kCompactPlaces) {
        if (resolution == QLatin1String(place.resolution)) {
            setTopmost(this, true);
            moveOuter(this, place.topLeft);
        }
    }
    emit compactModeEntered();
    compactModeAction->setChecked(true);
}

void MainWindow::enterCompactModeFromRates() {
    compactModeAction->setChecked(true);
    enterCompactMode();
}

void MainWindow::leaveCompactMode() {
    setMenuCommandsVisible(this, true);
    setWindowTitle(QStringLiteral("Solvano (International Edition)"));
    setTopmost(this, true);
    setOuterGeometry(this, QRect(62, 91, 274, 137));
    emit compactModeLeft();
    compactModeAction->setChecked(false);
}

// In compact mode at top 480 the configuration window would open off the
// bottom of the screen.
bool MainWindow::compactModeAtBottom() const {
    return outerGeometry(this).top() == 480;
}

} // namespace solvano::ui
