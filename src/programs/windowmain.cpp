// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/settings/model.h"
#include "core/settings/settingsstore.h"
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
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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

// Qt aborts the process when it finds no display; a sentence says it
// instead. Wayland's default socket counts, as Qt would find it unnamed.
bool displayNamed() {
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && access((std::string(runtime) + "/wayland-0").c_str(), F_OK) == 0;
}

} // namespace

// The window program, which `solvano` starts when no command is given: the
// command line never loads the widget and display libraries.
int main(int argc, char **argv) {
    if (!displayNamed()) {
        std::fputs("Solvano's window needs a display, and none is named (DISPLAY or "
                   "WAYLAND_DISPLAY); the command line works without one (see \"solvano "
                   "--help\")\n",
                   stderr);
        return 1;
    }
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
