// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/registryfile.h"
#include "support/setup_values.h"
#include "support/unblocker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace solvano;

namespace {

const QString setupKey = QStringLiteral("SOFTWARE\\Marbelin\\Solvano\\Setup");

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using test::readSetupValue;
using test::writeSetupValue;

// How the file system under the registry file goes bad, and what a save then says.
struct Spoiling {
    const char *name;
    bool (*spoil)(const QString &mountPoint);
    const char *reason;
};

// The registry file on a small file system of its own, which the test then
// spoils. Mounting needs root; elsewhere the test skips.
class RegistryOnSmallFileSystem : public ::testing::TestWithParam<Spoiling> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        mountPoint_ = dir_.filePath(QStringLiteral("small"));
        ASSERT_TRUE(QDir().mkpath(mountPoint_));
        if (::mount("tmpfs", QFile::encodeName(mountPoint_).constData(), "tmpfs", 0, "size=256k") !=
            0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted_ = true;
        path_ = mountPoint_ + QStringLiteral("/solvano/registry.reg");
        setRegistryFilePath(path_);
    }

    void TearDown() override {
        setRegistryFilePath({});
        if (mounted_)
            ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }

    QTemporaryDir dir_;
    QString mountPoint_;
    QString path_;
    bool mounted_ = false;
};

bool remountReadOnly(const QString &mountPoint) {
    return ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs",
                   MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
}

// Writes until the file system refuses another byte.
bool fill(const QString &mountPoint) {
    QFile filler(mountPoint + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray chunk(4096, 'x');
    while (filler.write(chunk) == chunk.size()) {
    }
    return true;
}

TEST_P(RegistryOnSmallFileSystem, FailedWriteReportsAndKeepsTheOldFileWhole) {
    ASSERT_EQ(writeSetupValue(QStringLiteral("Valuta1"), QStringLiteral("Euro")), "");
    ASSERT_EQ(writeSetupValue(QStringLiteral("USD"), QStringLiteral("1,1712")), "");
    const QByteArray before = fileBytes(path_);

    ASSERT_TRUE(GetParam().spoil(mountPoint_));
    // Longer than any space a full file system could have left.
    EXPECT_EQ(writeSetupValue(QStringLiteral("Valuta1"), QString(4096, u'Y')),
              QStringLiteral("Failed to set data for 'Valuta1': %1").arg(GetParam().reason));
    EXPECT_EQ(fileBytes(path_), before);
    EXPECT_EQ(readSetupValue(QStringLiteral("Valuta1")), "Euro");
    EXPECT_EQ(readSetupValue(QStringLiteral("USD")), "1,1712");
}

INSTANTIATE_TEST_SUITE_P(Spoilings, RegistryOnSmallFileSystem,
                         ::testing::Values(Spoiling{"ReadOnly", remountReadOnly,
                                                    "Read-only file system"},
                                           Spoiling{"Full", fill,
                                                    "the disk is full or the file would be too "
                                                    "large"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Files beside the settings that the program did not make survive any
// number of saves, beside the link and beside the file it leads to; only the
// temporary file that an interrupted save of ours left is removed, by the
// next save.
TEST(RegistryNeighbours, SavesRemoveOnlyTheirOwnLeftovers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("real"));
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(real) && QDir().mkpath(config));
    const QString link = config + QStringLiteral("/registry.reg");
    ASSERT_TRUE(QFile::link(real + QStringLiteral("/registry.reg"), link));
    setRegistryFilePath(link);
    ASSERT_EQ(writeSetupValue(QStringLiteral("Valuta1"), QStringLiteral("Euro")), "");

    const QStringList usersFiles = {"registry.reg.backup", "registry.reg.old001",
                                    "registry.reg.Ab12Cd", "registry.reg~",
                                    ".registry.reg.solvano-save-mine"};
    for (const QString &folder : {real, config}) {
        for (const QString &name : usersFiles) {
            QFile file(folder + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
        }
    }
    const auto listing = [](const QString &folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    };
    const QStringList before = listing(real);

    // A save that stops after writing its temporary file, as a killed one does.
    setSavePointHookForTesting([](SavePoint point) {
        if (point == SavePoint::BeforeRename)
            throw std::runtime_error("interrupted");
    });
    EXPECT_THROW(writeSetupValue(QStringLiteral("Valuta1"), QStringLiteral("Yen")),
                 std::runtime_error);
    setSavePointHookForTesting({});
    QStringList leftovers = listing(real);
    for (const QString &name : before)
        leftovers.removeOne(name);
    ASSERT_EQ(leftovers.size(), 1);

    for (int n = 0; n < 100; ++n)
        ASSERT_EQ(writeSetupValue(QStringLiteral("Counter"), QString::number(n)), "");
    setRegistryFilePath({});

    EXPECT_EQ(listing(real), before);
    for (const QString &folder : {real, config}) {
        for (const QString &name : usersFiles)
            EXPECT_EQ(fileBytes(folder + u'/' + name), name.toUtf8())
                << folder.toStdString() << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// A settings file whose permission bits deny this user writing (for root,
// the owner's bit) is refused as a full disk is: the save fails and the file
// stays as it was, also when a link leads to it.
TEST(ReadOnlySettingsFile, IsNeverReplaced) {
    struct Case {
        const char *name;
        mode_t mode;
        bool throughLink;
        bool saves;
    };
    const Case cases[] = {
        {"0644", 0644, false, true},
        {"0600", 0600, false, true},
        {"read-only (0444)", 0444, false, false},
        {"read-only (0444) behind a link", 0444, true, false},
        {"writable by its group only (0464)", 0464, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString real = dir.filePath(QStringLiteral("registry.reg"));
        setRegistryFilePath(real);
        ASSERT_EQ(writeSetupValue(QStringLiteral("Valuta1"), QStringLiteral("Euro")), "");
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), c.mode), 0);
        if (c.throughLink) {
            const QString link = dir.filePath(QStringLiteral("link.reg"));
            ASSERT_TRUE(QFile::link(real, link));
            setRegistryFilePath(link);
        }
        const QByteArray before = fileBytes(real);
        struct stat was {};
        ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &was), 0);

        EXPECT_EQ(writeSetupValue(QStringLiteral("Valuta1"), QStringLiteral("Yen")),
                  QString::fromLatin1(
                      c.saves ? "" : "Failed to set data for 'Valuta1': Permission denied"));
        EXPECT_EQ(readSetupValue(QStringLiteral("Valuta1")),
                  QString::fromLatin1(c.saves ? "Yen" : "Euro"));
        struct stat is {};
        ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &is), 0);
        EXPECT_EQ(is.st_mode, was.st_mode);
        if (!c.saves) {
            EXPECT_EQ(fileBytes(real), before);
            EXPECT_EQ(is.st_ino, was.st_ino);
        }
        setRegistryFilePath({});
    }
}

// A settings path that is not an ordinary file is refused at once, naming
// the file and what it is: nothing waits on it and nothing replaces it. No
// shared device such as /dev/null is used: a program that got this wrong
// would replace it for the whole machine (the tests run as root); a
// pseudo-terminal's folder takes no new files.
TEST(UnusualSettingsFile, IsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.reg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.reg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString linkToFifo = dir.filePath(QStringLiteral("link.reg"));
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));

    // A pseudo-terminal whose other end nobody types into.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    const bool haveTerminal =
        terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0;
    const QString terminalPath = haveTerminal ? QString::fromLocal8Bit(::ptsname(terminal)) : "";

    struct Case {
        QString path;
        const char *kind;
        std::function<void()> release; // lets a blocked open() or read() return
    };
    const std::vector<Case> cases = {
        {fifo, "a named pipe (FIFO)",
         [&] { ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK)); }},
        {linkToFifo, "a named pipe (FIFO)",
         [&] { ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK)); }},
        {terminalPath, "a terminal", [&] { (void)!::write(terminal, "\n", 1); }},
        {folder, "a folder", [] {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.path.isEmpty()) {
            std::fprintf(stderr, "no pseudo-terminal here: the terminal case is left out\n");
            continue;
        }
        setRegistryFilePath(c.path);
        QString problem;
        bool opened = true;
        QString writeError;
        bool waited = false;
        {
            const test::Unblocker unblocker(c.release, std::chrono::seconds(5));
            Registry registry;
            problem = registry.loadProblem();
            registry.setRootKey(RootKey::LocalMachine);
            opened = registry.openKey(setupKey, true);
            writeError = writeSetupValue(QStringLiteral("Valuta1"), QStringLiteral("Euro"));
            waited = unblocker.fired();
        }
        setRegistryFilePath({});
        EXPECT_FALSE(waited);
        EXPECT_EQ(problem, c.path + ": " + c.kind + ", not an ordinary file");
        EXPECT_FALSE(opened);
        EXPECT_EQ(writeError, QStringLiteral("key not opened"));
    }
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(linkToFifo).isSymLink());
    if (terminal >= 0)
        ::close(terminal);
}

// A registry of about 10 MB, most of it other software's keys: it loads, a
// value reads, and a write keeps every other value as it was.
TEST(LargeRegistryFile, WriteKeepsEveryOtherValue) {
    constexpr int keyCount = 20000;
    constexpr int valuesPerKey = 10;
    const auto keyPath = [](int key) {
        return QStringLiteral("HKEY_CURRENT_USER\\Software\\Vendor %1\\Tool").arg(key);
    };
    const auto valueText = [](int key, int value) {
        return QStringLiteral("text %1 of key %2, \"quoted\" \\ path").arg(value).arg(key);
    };

    QByteArray file = "Windows Registry Editor Version 5.00\n\n";
    for (int key = 0; key < keyCount; ++key) {
        if (key == keyCount / 2)
            file += "[HKEY_LOCAL_MACHINE\\" + setupKey.toUtf8() + "]\n\"Valuta1\"=\"Euro\"\n\n";
        file += '[' + keyPath(key).toUtf8() + "]\n";
        for (int value = 0; value < valuesPerKey; ++value) {
            QString escaped = valueText(key, value);
            escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            file += QStringLiteral("\"Name%1\"=\"%2\"\n").arg(value).arg(escaped).toUtf8();
        }
        file += "\"Count\"=dword:0000002a\n\"Blob\"=hex:01,02,03\n\n";
    }
    ASSERT_GT(file.size(), 10 * 1000 * 1000);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    {
        QSaveFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        ASSERT_TRUE(out.commit());
    }
    setRegistryFilePath(path);

    EXPECT_EQ(readSetupValue(QStringLiteral("Valuta1")), "Euro");
    EXPECT_EQ(writeSetupValue(QStringLiteral("Valuta1"), QStringLiteral("Yen")), "");
    EXPECT_EQ(readSetupValue(QStringLiteral("Valuta1")), "Yen");
    setRegistryFilePath({});

    RegistryDocument written;
    ASSERT_FALSE(parseRegistryExport(fileBytes(path), written).has_value());
    int wrong = 0;
    for (int key = 0; key < keyCount; ++key) {
        const RegistryKey *found = written.key(keyPath(key));
        if (!found) {
            ++wrong;
            continue;
        }
        for (int value = 0; value < valuesPerKey; ++value) {
            const RegistryValue *text = found->value(QStringLiteral("Name%1").arg(value));
            wrong += !text || text->text != valueText(key, value);
        }
        const RegistryValue *count = found->value(QStringLiteral("Count"));
        const RegistryValue *blob = found->value(QStringLiteral("Blob"));
        wrong += !count || count->type != RegDword || count->data != QByteArray("\x2a\0\0\0", 4);
        wrong += !blob || blob->type != RegBinary || blob->data != "\x01\x02\x03";
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
