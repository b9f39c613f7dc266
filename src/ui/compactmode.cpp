// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QAction>
#include <QMenuBar>
#include <QRadioButton>

using namespace solvano;
using namespace solvano::ui;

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

void setMenuCommandsVisible(TForm1 *form, bool visible) {
    form->MainMenu->setVisible(visible);
    form->Esci->setVisible(visible);
    form->Opzioni1->setVisible(visible);
    // A bar with no command would only take room from the amount field.
    form->menuBar()->setVisible(visible);
}

} // namespace

void TForm1::enterCompactMode() {
    uncheckRadio(Form4->RadioButton1);
    setMenuCommandsVisible(this, false);
    resize(240, 45);
    setWindowTitle(QStringLiteral("Solvano"));
    for (const CompactPlace &place : kCompactPlaces) {
        if (screenResolution == QLatin1String(place.resolution)) {
            setTopmost(this, true);
            moveOuter(this, place.topLeft);
        }
    }
    Form2->close();
    Form4->close();
    N1->setChecked(true);
}

void TForm1::enterCompactModeFromRates() {
    uncheckRadio(Form4->RadioButton1);
    N1->setChecked(true);
    enterCompactMode();
}

void TForm1::leaveCompactMode() {
    setMenuCommandsVisible(this, true);
    setWindowTitle(QStringLiteral("Solvano (International Edition)"));
    setTopmost(this, true);
    setOuterGeometry(this, QRect(62, 91, 274, 137));
    Form2->close();
    Form4->close();
    N1->setChecked(false);
}

// In compact mode at top 480 the configuration window would open off the
// bottom of the screen; put it near the top-left corner instead.
void TForm1::placeConfigurationForCompactMode() {
    if (outerGeometry(this).top() == 480)
        moveOuter(Form2, QPoint(62, outerGeometry(this).height() + 91));
}
