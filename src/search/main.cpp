// SPDX-License-Identifier: GPL-3.0-or-later
// The search provider: answers GNOME Shell's overview and KRunner on the
// session bus, started by D-Bus activation and gone after its idle time.
// Qt Core and Qt D-Bus only: no widgets, no display.
#include "search/gnomesearchadaptor.h"
#include "search/krunneradaptor.h"
#include "search/krunnertypes.h"
#include "search/searchservice.h"
#include "search/windowopener.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace solvano::search;

namespace {

constexpr int kIdleMilliseconds = 30'000;

// A search is asked on every keystroke: nothing it meets is worth a line
// in the journal.
void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

// SOLVANO_SEARCH_IDLE_MS shortens the idle time for the tests; anything
// but a number from 1 to the default is ignored.
int idleMilliseconds() {
    const char *text = std::getenv("SOLVANO_SEARCH_IDLE_MS");
    if (!text)
        return kIdleMilliseconds;
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > kIdleMilliseconds)
        return kIdleMilliseconds;
    return int(value);
}

// The program that opens the window: beside this one in the build tree,
// otherwise where the package installs it, from this program's own folder
// so that any installation prefix works.
QString programPath() {
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    const QString beside = folder + QStringLiteral("solvano");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(folder + QStringLiteral(SOLVANO_PROGRAM_FROM_SEARCH));
}

} // namespace

int main(int argc, char **argv) {
    qInstallMessageHandler(silence);
    // Qt's own event loop instead of GLib's: the provider waits for the bus
    // alone, and GLib's loop holds more memory while it idles.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    registerRunnerTypes();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fputs("solvano-search-provider: no session bus\n", stderr);
        return 1;
    }
    WindowOpener opener(programPath());
    QObject provider;
    SearchService service(idleMilliseconds());
    new GnomeSearchAdaptor(&provider, service, opener);
    new KRunnerAdaptor(&provider, service, opener);
    const QString name = QStringLiteral(SOLVANO_SEARCH_SERVICE);
    // The name goes first, so that a call made while the program ends
    // starts a new one instead of reaching this one.
    QObject::connect(&service, &SearchService::idleTimeReached, &app,
                     [&bus, &name, &opener, &service] {
                         // A window being opened, or asked for meanwhile, is seen through.
                         if (opener.busy()) {
                             service.used();
                             return;
                         }
                         bus.unregisterService(name);
                         QCoreApplication::quit();
                     });
    if (!bus.registerObject(QStringLiteral(SOLVANO_SEARCH_PATH), &provider) ||
        !bus.registerService(name)) {
        std::fputs("solvano-search-provider: the name is taken or the bus refused it\n", stderr);
        return 1;
    }
    return QCoreApplication::exec();
}
