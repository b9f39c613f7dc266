// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errors.h"
#include "platform/filelock.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace solvano;

namespace {

const QString setupKey = QStringLiteral("SOFTWARE\\Marbelin\\Solvano\\Setup");

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How one save in this process ended.
struct SaveOutcome {
    QString message; // empty when it saved
    bool locked = false;
};

SaveOutcome saveSetupValue(const QString &name, const QString &value) {
    try {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        registry.openKey(setupKey, true);
        registry.writeString(name, value);
    } catch (const SettingsLockedError &error) {
        return {error.message(), true};
    } catch (const RegistryError &error) {
        return {error.message(), false};
    }
    return {};
}

// A settings file in a folder of its own, holding a few values.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("registry.reg"));
        setRegistryFilePath(path_);
        for (const char *name : {"Valuta1", "Valuta2", "USD"})
            ASSERT_EQ(saveSetupValue(QString::fromLatin1(name), QStringLiteral("before")).message,
                      "");
    }

    void TearDown() override { setRegistryFilePath({}); }

    QTemporaryDir dir_;
    QString path_;
};

// Another program that holds the settings' lock fails a save at once, as
// locked, long before it lets the lock go, whether the save changes a value
// or first creates the key; the file stays as it was. The saving program
// can tell this from any other failure, such as a read-only file. Once the
// lock is free the same save succeeds.
TEST_F(SettingsFile, ALockHeldByAnotherProgramFailsTheSaveAtOnce) {
    struct Case {
        const char *name;
        bool holdLock;
        bool removeKey;  // the save must create the key first
        mode_t fileMode; // with 0444 the file is read-only
        const char *reason;
    };
    const Case cases[] = {
        {"another program holds the lock", true, false, 0644,
         "the settings are locked by another program"},
        {"it holds the lock while the key is to be created", true, true, 0644,
         "the settings are locked by another program"},
        {"no lock, a read-only file", false, false, 0444, "Permission denied"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removeKey) {
            QFile file(path_);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), c.fileMode), 0);
        const QByteArray before = fileBytes(path_);

        // Held for a few seconds at most, so that a save that waits for the
        // lock to go finds it free and succeeds.
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (c.holdLock) {
            holder.start(QStringLiteral(REGISTRY_WRITER), {"--hold-lock", path_, "5"});
            ASSERT_TRUE(holder.waitForReadyRead(10000));
            ASSERT_EQ(holder.readAllStandardOutput(), "locked\n");
        }

        const SaveOutcome outcome = saveSetupValue(QStringLiteral("Valuta1"), "after");
        if (c.holdLock) {
            const FileLock probe(path_ + QStringLiteral(".lock"), 0);
            EXPECT_TRUE(probe.isHeldElsewhere()) << "the save waited until the lock was free";
        }
        EXPECT_EQ(outcome.message,
                  QStringLiteral("Failed to set data for 'Valuta1': %1").arg(c.reason));
        EXPECT_EQ(outcome.locked, c.holdLock);
        EXPECT_EQ(fileBytes(path_), before);

        if (c.holdLock) {
            holder.closeWriteChannel();
            ASSERT_TRUE(holder.waitForFinished(10000));
            EXPECT_EQ(holder.exitCode(), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), 0644), 0);
        EXPECT_EQ(saveSetupValue(QStringLiteral("Valuta1"), "after").message, "");
    }
}

// A save over the process's file-size limit (ulimit -f) is an ordinary
// failed write once the program ignores SIGXFSZ: the process lives on, says
// why, and the file and its folder are as they were, with no temporary file
// left. The same save in a process that does not ignore the signal is killed
// by it, which shows the limit is reached; the file survives that too.
TEST_F(SettingsFile, AFileSizeLimitFailsTheSaveWithoutKillingTheProgram) {
    const QByteArray before = fileBytes(path_);
    const QStringList folderBefore =
        QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The new file holds all of the old one and one value more.
    const rlim_t limit = rlim_t(before.size());

    struct Case {
        const char *name;
        bool ignoresTheSignal;
    };
    for (const Case &c : {Case{"ignoring SIGXFSZ", true}, Case{"not ignoring it", false}}) {
        SCOPED_TRACE(c.name);
        QProcess writer;
        writer.setChildProcessModifier([limit] {
            const rlimit fileSize{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        });
        QStringList arguments = {path_, setupKey, "Extra", "1"};
        if (c.ignoresTheSignal)
            arguments.prepend("--ignore-file-size-signal");
        writer.start(QStringLiteral(REGISTRY_WRITER), arguments);
        ASSERT_TRUE(writer.waitForFinished(10000));

        if (c.ignoresTheSignal) {
            EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(writer.exitCode(), 1);
            EXPECT_EQ(writer.readAllStandardError(),
                      "Failed to set data for 'Extra0': the disk is full or the file would be "
                      "too large\n");
        } else {
            EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(writer.exitCode(), SIGXFSZ);
        }
        EXPECT_EQ(fileBytes(path_), before);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  folderBefore);
    }
}

} // namespace
