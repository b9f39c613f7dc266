// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/historystore.h"
#include "core/model.h"
#include "core/settingsstore.h"
#include "core/sources.h"
#include "platform/errorreport.h"
#include "platform/filesizesignal.h"
#include "platform/systemvalues.h"
#include "ui/chartloader.h"
#include "ui/controls.h"
#include "ui/errorbox.h"
#include "ui/firstpaint.h"
#include "ui/mainwindow.h"
#include "ui/windows.h"

#include <QApplication>

using namespace solvano;

// The window program, in a module of its own that main() loads only when no
// command is given, so that the command line never loads the widget and
// display libraries.
extern "C" __attribute__((visibility("default"))) int solvanoWindowMain(int argc, char **argv) {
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
    HistoryStore history;
    ui::Windows windows(model, store, {}, {&history, ui::chartModuleFactory()});
    ui::MainWindow &mainWindow = windows.main();
    if (QApplication::arguments().contains(QStringLiteral("--quit-when-shown")))
        ui::quitAfterFirstPaint(&mainWindow);
    windows.startRefreshAfterFirstPaint();
    mainWindow.show();
    return QApplication::exec();
}
