// SPDX-License-Identifier: GPL-3.0-or-later
// The search provider through the bus, as the shells call it: a query
// answered warm (GetInitialResultSet then GetResultMetas, and Match), the
// provider activated cold to its first answer, and what it holds idle.
// Runs on the private bus bench/search-provider.sh starts, with the ECB's
// whole history in a store of its own.
#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/updates/historyfile.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace solvano;

namespace {

// The name and path have to match what the provider registers on the bus, and both shells'
// interfaces are called on this one object.
const QString kService = QStringLiteral("org.example.solvano.SearchProvider");
const QString kPath = QStringLiteral("/org/example/solvano/SearchProvider");
const QString kGnome = QStringLiteral("org.gnome.Shell.SearchProvider2");
const QString kKRunner = QStringLiteral("org.kde.krunner1");

// Blocks for up to ten seconds. A failure comes back as a message of another type than
// ReplyMessage, which the callers test. Calling a name that nobody owns makes the bus start its
// service, and the cold runs depend on that.
QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

// GetInitialResultSet then GetResultMetas of its ids, as GNOME Shell asks.
bool gnomeQuery(const QStringList &terms) {
    // The braces make the whole list one argument of the call, not one argument per term.
    const QDBusMessage ids = call(kGnome, QStringLiteral("GetInitialResultSet"), {terms});
    // An empty list of ids counts as a failure, so a provider that finds nothing can't pass for a
    // fast one.
    if (ids.type() != QDBusMessage::ReplyMessage ||
        ids.arguments().value(0).toStringList().isEmpty())
        return false;
    return call(kGnome, QStringLiteral("GetResultMetas"), {ids.arguments().value(0)}).type() ==
           QDBusMessage::ReplyMessage;
}

// Any reply will do here, even one without matches, unlike in gnomeQuery.
bool krunnerQuery(const QString &query) {
    return call(kKRunner, QStringLiteral("Match"), {query}).type() == QDBusMessage::ReplyMessage;
}

// Gives 0 when nobody owns the name, because the value of a failed reply is a default one.
// stopProvider takes that as nothing to stop.
uint providerPid() {
    return QDBusConnection::sessionBus().interface()->servicePid(kService).value();
}

void stopProvider() {
    const uint pid = providerPid();
    if (pid == 0)
        return;
    // The signal only asks the process to end. The loop then waits until the bus has dropped the
    // name; without it the next query could still reach the old process instead of activating a
    // new one.
    kill(pid_t(pid), SIGTERM);
    while (QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value())
        QThread::msleep(2);
}

// The field needs its colon, as the line is matched by its beginning. From "VmRSS: 20480 kB" the
// rest is trimmed and cut at the blank, which leaves 20480. A process that is gone or a field that
// is absent gives 0.
double kilobytesOf(uint pid, const char *field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// All in milliseconds.
struct Figures {
    double median;
    double p95;
    double worst;
};

// Runs one at a time and ends the whole program at the first failure, so no figure includes a
// failed query. The count must be above zero.
template <typename Run> Figures timed(int count, Run run) {
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        if (!run()) {
            std::fprintf(stderr, "a query got no answer\n");
            std::exit(1);
        }
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 2000 runs these are indexes 1000, 1900 and 1999 of the sorted times. With 15 they are
    // 7, 14 and 14, so the 95% figure of the cold runs equals their worst.
    return {times[times.size() / 2], times[times.size() * 95 / 100], times.back()};
}

// Writes the settings and fills the store at its default path. The queries carry only their terms,
// so this has to be done before the first of them.
void setUpUser(const char *historyFixture) {
    const std::pair<const char *, QString> values[] = {
        {"Valuta1", QStringLiteral("USA Dollars")},
        {"Valuta2", QStringLiteral("Euro")},
        {"Fattore", QStringLiteral("1.173400")},
        {"Locale", QStringLiteral("1")},
        {"format", QStringLiteral("dot")},
        {"USD", QStringLiteral("1.1734")},
        {"BTP", QStringLiteral("0.87")},
        {"YEN", QStringLiteral("182.41")},
        {"PCO", QStringLiteral("4300")},
        {"FSV", QStringLiteral("0.93")},
        {"CNO", QStringLiteral("11.1")},
        {"site", RateSources::defaults().ecb},
        {"Date", QStringLiteral("15.12.2026")},
    };
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(QStringLiteral("SOFTWARE\\Marbelin\\Solvano\\Setup"), true);
    for (const auto &[name, value] : values)
        registry.writeString(QLatin1String(name), value);
    // SQLite can create a database file but not the folder it lies in.
    QDir().mkpath(QFileInfo(HistoryStore::defaultPath()).path());
    QFile fixture(QString::fromLocal8Bit(historyFixture));
    if (!fixture.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no history fixture\n");
        std::exit(1);
    }
    // The store is a temporary, closed at the end of this statement, so this process doesn't hold
    // it open during the timing.
    HistoryStore().import(readHistoryDocument(fixture.readAll(), QDateTime::currentDateTime()));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    setUpUser(SOLVANO_HISTORY_FIXTURE);
    const QStringList terms{QStringLiteral("100"), QStringLiteral("usd"), QStringLiteral("in"),
                            QStringLiteral("eur")};
    // Six terms, the same conversion with a day added, to set beside the plain query.
    const QStringList pastTerms =
        terms + QStringList{QStringLiteral("on"), QStringLiteral("2013-03-22")};

    // Cold: the provider ended, then one query that activates it.
    const Figures cold = timed(15, [&terms] {
        // Stopped before each query, so every run has to activate the provider again. If none is
        // running yet, this returns at once.
        stopProvider();
        return gnomeQuery(terms);
    });
    // One query that isn't timed, so that the provider is running before the warm figures start.
    gnomeQuery(terms);
    const Figures warm = timed(2000, [&terms] { return gnomeQuery(terms); });
    const Figures warmPast = timed(2000, [&pastTerms] { return gnomeQuery(pastTerms); });
    // KRunner's interface takes the query as one string, where GNOME's takes a list of terms.
    const Figures match =
        timed(2000, [] { return krunnerQuery(QStringLiteral("100 usd in eur")); });
    // Idle: past the two seconds after which it closes the store.
    QThread::msleep(3000);
    // Asked for only now, because each cold run had a process of its own. If the provider has
    // ended by itself, the pid is 0 and the memory figures print as 0.
    const uint pid = providerPid();
    std::printf("cold activation to the first answer (GetInitialResultSet + GetResultMetas): "
                "median %.1f ms, 95%% %.1f ms, worst %.1f ms\n",
                cold.median, cold.p95, cold.worst);
    std::printf("warm \"100 usd in eur\", GetInitialResultSet + GetResultMetas: median %.3f ms, "
                "95%% %.3f ms, worst %.2f ms\n",
                warm.median, warm.p95, warm.worst);
    std::printf("warm \"100 usd in eur on 2013-03-22\", the same: median %.3f ms, 95%% %.3f ms, "
                "worst %.2f ms\n",
                warmPast.median, warmPast.p95, warmPast.worst);
    std::printf("warm \"100 usd in eur\", Match: median %.3f ms, 95%% %.3f ms, worst %.2f ms\n",
                match.median, match.p95, match.worst);
    // The kernel gives these in kB, so 20480 prints as 20.0.
    std::printf("idle after them: RSS %.1f MB (%.1f MB of it anonymous; peak %.1f MB)\n",
                kilobytesOf(pid, "VmRSS:") / 1024, kilobytesOf(pid, "RssAnon:") / 1024,
                kilobytesOf(pid, "VmHWM:") / 1024);
    return 0;
}
