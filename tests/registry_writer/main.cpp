// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errors.h"
#include "platform/filelock.h"
#include "platform/filesizesignal.h"
#include "platform/registry.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <unistd.h>

// A second running instance for the registry's process tests.
//
//   registry_writer [--ignore-file-size-signal] FILE KEY PREFIX ROUNDS
//     writes "<prefix><n>" = "<n>" for n in [0, rounds), each with its own
//     accessor, and tries a save again while another process holds the lock
//     (the concurrent-save test). The first failure of another kind ends it
//     with status 1 and its message on standard error. With the option the
//     process ignores SIGXFSZ as the program does (the file-size limit test).
//
//   registry_writer --counter FILE KEY NAMES FIRST [POINT ROUND]
//     writes FIRST, FIRST + 1, ... without end into every value of NAMES (a
//     comma-separated list, all in one save, as a Next button saves), each
//     round with its own accessor, and before each save prints the number it
//     is about to write on a line of its own (the kill test). With POINT
//     ("before-rename" or "after-rename") the save of number ROUND (from 0)
//     kills the process with SIGKILL at that point of the save.
//
//   registry_writer --hold-lock FILE SECONDS
//     takes the lock the saves of FILE take, prints "locked" on a line of its
//     own and holds the lock until its standard input ends or SECONDS have
//     passed (the locked-save test).
namespace {

bool openSettings(solvano::Registry &registry, const QString &key) {
    registry.setRootKey(solvano::RootKey::LocalMachine);
    if (registry.openKey(key, true))
        return true;
    std::fprintf(stderr, "cannot open the key\n");
    return false;
}

// One save with an accessor of its own; false when another process held the
// lock all the while a save waits. A key that could not be created fails
// the write with the reason.
bool saveUnlessLocked(const QString &key, const QString &name, const QString &value) {
    try {
        solvano::Registry registry;
        registry.setRootKey(solvano::RootKey::LocalMachine);
        registry.openKey(key, true);
        registry.writeString(name, value);
        return true;
    } catch (const solvano::SettingsLockedError &) {
        return false;
    }
}

// Two writers saving without pause hold the lock nearly all the time, so a
// save may find it held for longer than it waits; like the program's
// automatic refresh, the writer then saves again.
int writeRounds(const QString &key, const QString &prefix, int rounds) {
    for (int n = 0; n < rounds; ++n) {
        while (!saveUnlessLocked(key, prefix + QString::number(n), QString::number(n))) {
        }
    }
    return 0;
}

// Unbuffered, so that what was printed is in the pipe when the kill comes.
void say(const QByteArray &line) {
    [[maybe_unused]] const ssize_t written =
        ::write(STDOUT_FILENO, (line + '\n').constData(), line.size() + 1);
}

void announce(qint64 value) {
    say(QByteArray::number(value));
}

int holdLock(const QString &file, int seconds) {
    const solvano::FileLock lock(file + QStringLiteral(".lock"), 10000);
    if (!lock.isLocked()) {
        std::fprintf(stderr, "cannot take the lock: %s\n", std::strerror(lock.error()));
        return 1;
    }
    say("locked");
    const QDeadlineTimer deadline(std::chrono::seconds{seconds});
    pollfd input{STDIN_FILENO, POLLIN, 0};
    char byte = 0;
    while (!deadline.hasExpired()) {
        const int ready = ::poll(&input, 1, int(deadline.remainingTime()));
        if (ready > 0 && ::read(STDIN_FILENO, &byte, 1) <= 0)
            break;
    }
    return 0;
}

int countForever(const QString &key, const QStringList &names, qint64 first, const char *pointName,
                 int killRound) {
    int round = 0;
    if (pointName) {
        const bool before = std::strcmp(pointName, "before-rename") == 0;
        if (!before && std::strcmp(pointName, "after-rename") != 0) {
            std::fprintf(stderr, "unknown save point %s\n", pointName);
            return 2;
        }
        const solvano::SavePoint killPoint =
            before ? solvano::SavePoint::BeforeRename : solvano::SavePoint::AfterRename;
        solvano::setSavePointHookForTesting(
            [&round, killPoint, killRound](solvano::SavePoint point) {
                if (point == killPoint && round == killRound)
                    ::kill(::getpid(), SIGKILL);
            });
    }
    for (qint64 value = first;; ++value, ++round) {
        solvano::Registry registry;
        if (!openSettings(registry, key))
            return 1;
        announce(value);
        QList<QPair<QString, QString>> values;
        for (const QString &name : names)
            values.append({name, QString::number(value)});
        registry.writeStrings(values);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--ignore-file-size-signal") {
        solvano::ignoreFileSizeSignal();
        --argc;
        ++argv;
    }
    if (argc == 4 && std::string_view(argv[1]) == "--hold-lock")
        return holdLock(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    const bool counter = argc > 1 && std::strcmp(argv[1], "--counter") == 0;
    if (!(argc == 5 && !counter) && !(counter && (argc == 6 || argc == 8))) {
        std::fprintf(stderr,
                     "usage: registry_writer [--ignore-file-size-signal] FILE KEY PREFIX ROUNDS\n"
                     "       registry_writer --counter FILE KEY NAMES FIRST [POINT ROUND]\n"
                     "       registry_writer --hold-lock FILE SECONDS\n");
        return 2;
    }
    char **args = counter ? argv + 1 : argv;
    solvano::setRegistryFilePath(QString::fromLocal8Bit(args[1]));
    const QString key = QString::fromLocal8Bit(args[2]);
    const QString name = QString::fromLocal8Bit(args[3]);
    try {
        if (!counter)
            return writeRounds(key, name, QByteArray(args[4]).toInt());
        return countForever(key, name.split(u','), QByteArray(args[4]).toLongLong(),
                            argc == 8 ? args[5] : nullptr,
                            argc == 8 ? QByteArray(args[6]).toInt() : 0);
    } catch (const solvano::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
