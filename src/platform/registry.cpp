// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry.h"

#include "platform/errors.h"
#include "platform/filelock.h"
#include "platform/filereplace.h"
#include "platform/fileversion.h"
#include "platform/registryfile.h"
#include "platform/savefailure.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace solvano {
namespace {

// A save holds the lock for a millisecond or two, longer only while a slow
// disk syncs. Saves run on the window's thread, so a lock that another
// program holds longer than this fails the save as locked instead of holding
// the window: the automatic refresh tries again later, and a save the user
// asked for says so. A quarter of a second outlasts another instance's save
// even on a slow disk and is still short for a pause after a click.
constexpr int lockWaitMs = 250;

QString &overriddenPath() {
    static QString path;
    return path;
}

QString rootName(RootKey root) {
    return root == RootKey::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                        : QStringLiteral("HKEY_LOCAL_MACHINE");
}

// The program makes a new accessor for every load and save. The last accessor
// hands its parsed file on, so the next one need not parse the same version again.
struct ParsedFile {
    QString path;
    std::optional<FileVersion> version;
    RegistryDocument document;
};

std::mutex parsedFileMutex;
ParsedFile parsedFile;

bool takeParsedFile(const QString &path, const FileVersion &version, RegistryDocument &into) {
    const std::lock_guard guard(parsedFileMutex);
    if (parsedFile.path != path || !parsedFile.version || !(*parsedFile.version == version))
        return false;
    into = std::move(parsedFile.document);
    parsedFile = ParsedFile();
    return true;
}

void keepParsedFile(const QString &path, const FileVersion &version, RegistryDocument &&document) {
    const std::lock_guard guard(parsedFileMutex);
    parsedFile = ParsedFile{path, version, std::move(document)};
}

bool readWhole(int fd, off_t size, QByteArray &bytes) {
    bytes.resize(size);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return true;
}

SavePointHook &savePointHook() {
    static SavePointHook hook;
    return hook;
}

// Linux's terminal devices: the virtual consoles and serial lines, /dev/tty
// and /dev/console, and the pseudo-terminals.
bool isTerminalDevice(dev_t device) {
    const unsigned int number = major(device);
    return number == 4 || number == 5 || (number >= 136 && number <= 143);
}

// What a path that is not an ordinary file is, for the load's error box.
QString nonRegularKind(const struct stat &st) {
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(st.st_mode))
        return isTerminalDevice(st.st_rdev) ? QStringLiteral("a terminal")
                                            : QStringLiteral("a character device");
    if (S_ISBLK(st.st_mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    return QStringLiteral("a file of unknown kind");
}

} // namespace

void setSavePointHookForTesting(SavePointHook hook) {
    savePointHook() = std::move(hook);
}

QString registryFilePath() {
    if (!overriddenPath().isEmpty())
        return overriddenPath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/solvano/registry.reg");
}

void setRegistryFilePath(const QString &path) {
    overriddenPath() = path;
}

struct Registry::State {
    QString filePath = registryFilePath();
    RootKey root = RootKey::CurrentUser;

    bool keyOpen = false;
    QString openKeyPath; // full, with the root's name

    RegistryDocument document;
    std::optional<FileVersion> documentVersion; // unset: the file must be read again
    QString problem;
    int readError = 0; // with a problem: the errno when the file could not be read at all
    // Why the last openKey() failed, which the writes that follow report.
    std::optional<SaveFailure> openFailure;

    // Brings the document up to date with the file. False when the file cannot
    // be used, which `problem` then explains.
    bool refresh() {
        readError = 0;
        // A named pipe or a terminal would hold the program in open() or
        // read(): only an ordinary file is opened, and without waiting, in
        // case the path changes between the two looks.
        const QByteArray name = QFile::encodeName(filePath);
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return failKind(st);
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) {
                document = RegistryDocument();
                documentVersion.reset();
                problem.clear();
                return true;
            }
            return failRead(errno);
        }
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::close(fd);
            return failRead(error);
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            return failKind(st);
        }
        const FileVersion version(st);
        if ((documentVersion && *documentVersion == version) ||
            (problem.isEmpty() && takeParsedFile(filePath, version, document))) {
            ::close(fd);
            documentVersion = version;
            return problem.isEmpty();
        }
        QByteArray bytes;
        const bool read = readWhole(fd, st.st_size, bytes);
        const int error = errno;
        ::close(fd);
        if (!read)
            return failRead(error);

        documentVersion = version;
        RegistryDocument parsed;
        if (const auto parseError = parseRegistryExport(bytes, parsed)) {
            document = RegistryDocument();
            problem = QStringLiteral("%1, line %2: %3")
                          .arg(filePath, QString::number(parseError->line), parseError->message);
            return false;
        }
        document = std::move(parsed);
        problem.clear();
        return true;
    }

    bool failRead(int error) {
        readError = error;
        return fail(QString::fromLocal8Bit(strerror(error)));
    }

    // Why a save cannot use the file, after refresh() failed.
    SaveFailure unusableFile() const {
        if (readError)
            return {SaveFailure::Kind::System, readError};
        return {SaveFailure::Kind::FileUnreadable};
    }

    bool failKind(const struct stat &st) {
        return fail(QStringLiteral("%1, not an ordinary file").arg(nonRegularKind(st)));
    }

    bool fail(const QString &why) {
        document = RegistryDocument();
        documentVersion.reset();
        problem = QStringLiteral("%1: %2").arg(filePath, why);
        return false;
    }

    enum class Step { Changed, Unchanged, KeyMissing };

    // Applies one change durably: under the lock against other instances the
    // file is read again, changed, and replaced atomically. `change` says
    // whether it changed the document, or that the key it changes is missing.
    // Returns nothing when saved (or when there was nothing to save),
    // otherwise why not; the file is then as it was.
    std::optional<SaveFailure> save(const std::function<Step(RegistryDocument &)> &change) {
        if (const int error = createFolder(QFileInfo(filePath).absolutePath()))
            return SaveFailure{SaveFailure::Kind::System, error};
        const FileLock lock(filePath + QStringLiteral(".lock"), lockWaitMs);
        if (lock.isHeldElsewhere())
            return SaveFailure{SaveFailure::Kind::Locked};
        if (!lock.isLocked())
            return SaveFailure{SaveFailure::Kind::System, lock.error()};
        if (!refresh())
            return unusableFile();
        switch (change(document)) {
        case Step::Changed:
            break;
        case Step::Unchanged:
            return std::nullopt;
        case Step::KeyMissing:
            return SaveFailure{SaveFailure::Kind::KeyMissing};
        }

        if (const int error = replaceFile(filePath, document.toExport(), savePointHook())) {
            documentVersion.reset(); // the document now differs from the file
            return SaveFailure{SaveFailure::Kind::System, error};
        }

        struct stat st {};
        if (::stat(QFile::encodeName(filePath).constData(), &st) == 0)
            documentVersion = FileVersion(st);
        else
            documentVersion.reset();
        return std::nullopt;
    }
};

Registry::Registry() : d(std::make_unique<State>()) {}

Registry::~Registry() {
    if (d->documentVersion && d->problem.isEmpty())
        keepParsedFile(d->filePath, *d->documentVersion, std::move(d->document));
}

void Registry::setRootKey(RootKey root) {
    closeKey();
    d->root = root;
}

bool Registry::openKey(const QString &path, bool canCreate) {
    closeKey();
    QString relative = path;
    while (relative.startsWith(u'\\'))
        relative.remove(0, 1);
    while (relative.endsWith(u'\\'))
        relative.chop(1);
    const QString fullPath =
        relative.isEmpty() ? rootName(d->root) : rootName(d->root) + u'\\' + relative;

    if (!d->refresh()) {
        d->openFailure = d->unusableFile();
        return false;
    }
    if (!relative.isEmpty() && !d->document.hasKey(fullPath)) {
        if (!canCreate) {
            d->openFailure = SaveFailure{SaveFailure::Kind::KeyMissing};
            return false;
        }
        d->openFailure = d->save([&](RegistryDocument &document) {
            document.addKey(fullPath);
            return State::Step::Changed;
        });
        if (d->openFailure)
            return false;
    }
    d->keyOpen = true;
    d->openKeyPath = fullPath;
    return true;
}

void Registry::closeKey() {
    d->keyOpen = false;
    d->openKeyPath.clear();
    d->openFailure.reset();
}

namespace {

// A value as text: empty when absent, RegistryError for a type that is no text.
QString textOf(const RegistryKey *key, const QString &name) {
    const RegistryValue *value = key ? key->value(name) : nullptr;
    if (!value)
        return {};
    if (value->type == RegSz)
        return value->text;
    if (value->type == RegExpandSz)
        return expandStringText(value->data);
    throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
}

} // namespace

QString Registry::readString(const QString &name) const {
    if (!d->keyOpen)
        return {};
    if (!d->refresh())
        return {};
    return textOf(d->document.key(d->openKeyPath), name);
}

void Registry::writeString(const QString &name, const QString &value) {
    writeStrings({{name, value}});
}

void Registry::writeStrings(const QList<QPair<QString, QString>> &values) {
    if (values.isEmpty())
        return;
    updateStrings(values.first().first, [&values](const ValueReader &) { return values; });
}

void Registry::updateStrings(const QString &name, const Change &change) {
    if (!d->keyOpen) {
        // The key could not be opened, which says why; or none was.
        if (d->openFailure)
            throwSaveFailure(name, *d->openFailure);
        throw RegistryError(QStringLiteral("Failed to set data for '%1'").arg(name));
    }
    QString firstName = name;
    const std::optional<SaveFailure> failure = d->save([&](RegistryDocument &document) {
        const RegistryKey *current = document.key(d->openKeyPath);
        const QList<QPair<QString, QString>> values =
            change([current](const QString &valueName) { return textOf(current, valueName); });
        if (values.isEmpty())
            return State::Step::Unchanged;
        firstName = values.first().first;
        const bool isRoot = d->openKeyPath == rootName(d->root);
        if (!isRoot && !document.hasKey(d->openKeyPath))
            return State::Step::KeyMissing; // removed by someone else since it was opened
        RegistryKey &key = document.addKey(d->openKeyPath);
        for (const auto &[valueName, value] : values)
            key.setString(valueName, value);
        return State::Step::Changed;
    });
    if (failure)
        throwSaveFailure(firstName, *failure);
}

QString Registry::loadProblem() const {
    d->refresh();
    return d->problem;
}

} // namespace solvano
