// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry.h"
#include "platform/registryfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <random>
#include <string>

using namespace solvano;

namespace {

const QString setupKey = QStringLiteral("SOFTWARE\\Marbelin\\Solvano\\Setup");
const QString setupPath = QStringLiteral("HKEY_LOCAL_MACHINE\\") + setupKey;
constexpr int fillerCount = 40;

QString fillerText(int n) {
    return QStringLiteral("filler %1, long enough to give the file some body: %2")
        .arg(n)
        .arg(QString(60, QChar(u'a' + n % 26)));
}

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Temporary files of saves beside the registry file:
// ".registry.reg.solvano-save-XXXXXX".
QStringList temporaries(const QString &directory) {
    return QDir(directory).entryList({".registry.reg.solvano-save-??????"},
                                     QDir::Files | QDir::Hidden);
}

// What a kill must leave: a file that parses, every filler as it was and
// every saved value at the number before the interrupted save or the number
// after it, all of them the same: never some old and some new.
struct Found {
    bool parses = false;
    int wrongFillers = 0;
    std::optional<qint64> counter; // unset when a value is missing or they differ
    QStringList texts;             // the saved values as found, for messages
};

Found inspect(const QString &path, const QStringList &names) {
    Found found;
    RegistryDocument document;
    if (parseRegistryExport(fileBytes(path), document).has_value())
        return found;
    found.parses = true;
    const RegistryKey *key = document.key(setupPath);
    for (int n = 0; n < fillerCount; ++n) {
        const RegistryValue *value = key ? key->value(QStringLiteral("Filler%1").arg(n)) : nullptr;
        found.wrongFillers += !value || value->text != fillerText(n);
    }
    for (const QString &name : names) {
        const RegistryValue *value = key ? key->value(name) : nullptr;
        found.texts << (value ? value->text : QStringLiteral("(missing)"));
    }
    bool ok = false;
    const qint64 number = found.texts.first().toLongLong(&ok);
    if (ok && found.texts.count(found.texts.first()) == found.texts.size())
        found.counter = number;
    return found;
}

// The values a writer announced before its saves, in order.
QList<qint64> announced(QProcess &writer) {
    QList<qint64> values;
    for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            values << line.toLongLong();
    }
    return values;
}

// What one save writes: one value, or the five of the configuration's Next.
struct SaveShape {
    const char *name;
    const char *values; // comma-separated
};

void PrintTo(const SaveShape &shape, std::ostream *out) {
    *out << shape.name;
}

class RegistryKillLoop : public ::testing::TestWithParam<SaveShape> {};

// A writer process saves a counter in a loop and is killed with SIGKILL:
// 200 times at a random moment, and at the two fixed points of a save (just
// before its temporary file is renamed into place and just after). After
// every kill the file parses, no other value has changed, and the saved
// values all hold the number before the interrupted save or all the number
// after it. A killed save leaves at most its own temporary file, which the
// next save removes.
TEST_P(RegistryKillLoop, KilledSavesNeverSpoilTheFile) {
    const QString values = QString::fromLatin1(GetParam().values);
    const QStringList names = values.split(u',');
    constexpr int randomKills = 200;
    constexpr int fixedKills = 20; // at each of the two points
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    setRegistryFilePath(path);
    {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey(setupKey, true));
        for (int n = 0; n < fillerCount; ++n)
            registry.writeString(QStringLiteral("Filler%1").arg(n), fillerText(n));
        for (const QString &name : names)
            registry.writeString(name, QStringLiteral("0"));
    }
    setRegistryFilePath({});

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    qint64 counter = 0;
    int staleSeen = 0;
    QElapsedTimer clock;
    clock.start();

    for (int kill = 0; kill < randomKills + 2 * fixedKills; ++kill) {
        // Every sixth kill is at a fixed point, the rest at random moments.
        const bool fixed = kill % 6 == 5 && kill / 6 < 2 * fixedKills;
        const bool beforeRename = (kill / 6) % 2 == 0;
        const int round = std::uniform_int_distribution<int>(0, 3)(random);
        SCOPED_TRACE(QStringLiteral("kill %1, %2")
                         .arg(kill)
                         .arg(fixed ? (beforeRename ? "before the rename" : "after the rename")
                                    : "at a random moment")
                         .toStdString());

        QProcess writer;
        QStringList arguments = {"--counter", path, setupKey, values, QString::number(counter + 1)};
        if (fixed)
            arguments << (beforeRename ? "before-rename" : "after-rename")
                      << QString::number(round);
        writer.start(QStringLiteral(REGISTRY_WRITER), arguments);
        ASSERT_TRUE(writer.waitForStarted(10000));
        if (!fixed) {
            // Saving has begun; the kill lands somewhere in the next few saves.
            ASSERT_TRUE(writer.waitForReadyRead(10000))
                << writer.readAllStandardError().toStdString();
            QThread::usleep(std::uniform_int_distribution<int>(0, 6000)(random));
            writer.kill(); // SIGKILL
        }
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit)
            << writer.readAllStandardError().toStdString();
        const QList<qint64> begun = announced(writer);

        const Found found = inspect(path, names);
        ASSERT_TRUE(found.parses) << fileBytes(path).toStdString();
        ASSERT_EQ(found.wrongFillers, 0);
        ASSERT_TRUE(found.counter.has_value()) << found.texts.join(' ').toStdString();
        const qint64 after = begun.isEmpty() ? counter : begun.last();
        const qint64 before =
            begun.size() > 1 ? begun[begun.size() - 2] : counter; // the first save's before
        if (fixed) {
            ASSERT_EQ(begun.size(), round + 1);
            ASSERT_EQ(*found.counter, beforeRename ? before : after);
        } else {
            ASSERT_TRUE(*found.counter == before || *found.counter == after)
                << *found.counter << " is neither " << before << " nor " << after;
        }

        const QStringList stale = temporaries(dir.path());
        ASSERT_LE(stale.size(), 1) << stale.join(' ').toStdString();
        if (fixed) {
            ASSERT_EQ(stale.size(), beforeRename ? 1 : 0);
        }
        staleSeen += int(stale.size());
        counter = *found.counter;
    }
    EXPECT_GE(staleSeen, fixedKills);

    // The next save removes what the last kill left, with no manual step.
    QProcess writer;
    writer.start(QStringLiteral(REGISTRY_WRITER), {path, setupKey, "Last", "2"});
    ASSERT_TRUE(writer.waitForFinished(10000));
    EXPECT_EQ(writer.exitCode(), 0);
    EXPECT_TRUE(temporaries(dir.path()).isEmpty())
        << temporaries(dir.path()).join(' ').toStdString();
    const Found last = inspect(path, names);
    EXPECT_TRUE(last.parses);
    EXPECT_EQ(last.wrongFillers, 0);
    EXPECT_EQ(last.counter, counter);
    RecordProperty("wall_ms", int(clock.elapsed()));
}

INSTANTIATE_TEST_SUITE_P(Saves, RegistryKillLoop,
                         ::testing::Values(SaveShape{"OneValue", "Counter"},
                                           SaveShape{"Configuration",
                                                     "Valuta1,Valuta2,Fattore,format,Locale"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
