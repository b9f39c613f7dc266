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
#include "ui/overtimewindow.h"
#include "ui/showrequests.h"
#include "ui/windows.h"

#include <QApplication>

using namespace solvano;

namespace {

// `solvano show` starts the window with "--over-time AMOUNT FROM TO DAY"
// when no running Solvano took the conversion: those four, as Show takes them.
QStringList askedAtStart(const QStringList &arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--over-time"));
    if (at < 0 || at + 4 >= arguments.size())
        return {};
    return arguments.mid(at + 1, 4);
}

} // namespace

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
    // The window's thread reads the store: it waits for another program's
    // lock within its stall bound, then says the store is busy.
    HistoryStore history(HistoryStore::defaultPath(), kWindowStoreBusyTimeout);
    ui::Windows windows(model, store, {}, {&history, ui::chartModuleFactory()});
    ui::MainWindow &mainWindow = windows.main();
    if (QApplication::arguments().contains(QStringLiteral("--quit-when-shown")))
        ui::quitAfterFirstPaint(&mainWindow);
    windows.startRefreshAfterFirstPaint();

    // A conversion asked for by `solvano show` or the desktop's search, in
    // this program's own window.
    auto showAsked = [&windows](const ui::OverTimeWindow::Asked &asked) {
        windows.overTime().ask(asked);
        windows.showOverTime();
    };
    ui::ShowRequests showRequests(showAsked);
    showRequests.listen(QStringLiteral(SOLVANO_APP_ID));

    mainWindow.show();
    // After the main window's first paint, so that the window asked for
    // opens over it.
    if (const QStringList asked = askedAtStart(QApplication::arguments()); !asked.isEmpty())
        ui::afterFirstPaint(&mainWindow, [&showRequests, asked] {
            showRequests.Show(asked[0], asked[1], asked[2], asked[3]);
        });
    return QApplication::exec();
}
