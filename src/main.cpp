// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sources.h"
#include "platform/errorreport.h"
#include "platform/systemvalues.h"
#include "ui/autorefresh.h"
#include "ui/controls.h"
#include "ui/firstpaint.h"
#include "ui/form1.h"
#include "ui/globals.h"
#include "ui/sourcesettings.h"

#include <QApplication>
#include <QMessageBox>

using namespace solvano;

namespace {

void showErrorBox(const QString &message) {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Solvano"), message);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Solvano"));
    setErrorReporter(showErrorBox);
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
