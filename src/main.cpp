// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sources.h"
#include "platform/errorreport.h"
#include "platform/systemvalues.h"
#include "ui/autorefresh.h"
#include "ui/controls.h"
#include "ui/errorbox.h"
#include "ui/firstpaint.h"
#include "ui/form1.h"
#include "ui/globals.h"
#include "ui/sourcesettings.h"

#include <QApplication>

using namespace solvano;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Solvano"));
    setErrorReporter(ui::showErrorBox);
    ui::mapDesignFonts();

    SystemValues system = systemValues();
    system.resolution = ui::primaryScreenResolution();
    setSystemValues(system);
    guarded([] { setRateSources(ui::rateSourcesFromSettings()); });

    createForms();
    if (QApplication::arguments().contains(QStringLiteral("--quit-when-shown")))
        ui::quitAfterFirstPaint(Form1);
    ui::startAutoRefreshAfterFirstPaint(Form1);
    Form1->show();
    const int status = QApplication::exec();
    destroyForms();
    return status;
}
