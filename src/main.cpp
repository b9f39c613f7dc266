// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"
#include "core/model.h"
#include "core/settingsstore.h"
#include "core/sources.h"
#include "platform/errorreport.h"
#include "platform/filesizesignal.h"
#include "platform/systemvalues.h"
#include "ui/controls.h"
#include "ui/errorbox.h"
#include "ui/firstpaint.h"
#include "ui/mainwindow.h"
#include "ui/windows.h"

#include <QApplication>

using namespace solvano;

int main(int argc, char **argv) {
    if (cli::isCommandLine(argc, argv))
        return cli::runCommandLine(argc, argv);
    // A file-size limit makes a save fail with its reason instead of
    // ending the program.
    ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Solvano"));
    setErrorReporter(ui::showErrorBox);
    ui::mapDesignFonts();

    SystemValues system = systemValues();
    system.resolution = ui::primaryScreenResolution();
    setSystemValues(system);

    Model model;
    SettingsStore store;
    guarded([&store] { setRateSources(store.sources()); });
    ui::Windows windows(model, store);
    ui::MainWindow &mainWindow = windows.main();
    if (QApplication::arguments().contains(QStringLiteral("--quit-when-shown")))
        ui::quitAfterFirstPaint(&mainWindow);
    windows.startRefreshAfterFirstPaint();
    mainWindow.show();
    return QApplication::exec();
}
