// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry.h"

#include "platform/errors.h"
#include "platform/filelock.h"
#include "platform/registryfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace solvano {
namespace {

// A save holds the lock for milliseconds; waiting this long means another
// instance hangs in the middle of one.
constexpr int lockWaitMs = 10000;

QString &overriddenPath() {
    static QString path;
    return path;
}

QString rootName(RootKey root) {
    return root == RootKey::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                        : QStringLiteral("HKEY_LOCAL_MACHINE");
}

// Identifies one version of the file. Every save replaces the file by rename, so
// the inode changes even when size and time stamp happen to match.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    explicit FileVersion(const struct stat &st)
        : device(st.st_dev), inode(st.st_ino), size(st.st_size), modified(st.st_mtim),
          changed(st.st_ctim) {}

    bool operator==(const FileVersion &other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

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

// The file's data is synced before the rename; this makes the rename itself durable.
void syncDirectory(const QString &directory) {
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

SavePointHook &savePointHook() {
    static SavePointHook hook;
    return hook;
}

void reachSavePoint(SavePoint point) {
    if (savePointHook())
        savePointHook()(point);
}

// A save's temporary file lies beside the file, hidden, and carries a marker
// of this program's own and six random letters or digits:
// ".registry.reg.solvano-save-Ab12Cd". No person names a file so, which is
// what makes it safe to remove a leftover one: "registry.reg.backup" or
// "registry.reg.old001" is the user's and is never touched.
constexpr int temporarySuffixLength = 6;

// The name without its six characters, in the file system's encoding.
QByteArray temporaryPrefix(const QString &fileName) {
    return QFile::encodeName(QLatin1Char('.') + fileName + QLatin1String(".solvano-save-"));
}

bool isTemporaryName(QByteArrayView name, QByteArrayView prefix) {
    if (name.size() != prefix.size() + temporarySuffixLength || !name.startsWith(prefix))
        return false;
    for (const char c : name.sliced(prefix.size())) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Under the lock no other save is running, so a temporary file that exists
// was left by a save that was killed; it is removed so that none pile up.
// Read with readdir(): QDir's listing would cost more than the save's writing.
void removeStaleTemporaries(const QString &directory, const QString &fileName) {
    DIR *const dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return;
    const QByteArray prefix = temporaryPrefix(fileName);
    while (const dirent *entry = ::readdir(dir)) {
        if (isTemporaryName(QByteArrayView(entry->d_name), prefix))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

QString temporarySuffix() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < temporarySuffixLength; ++i)
        suffix +=
            QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return suffix;
}

bool writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool inOurGroups(gid_t group) {
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(count, groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Whether the permission bits that apply to this process allow writing: the
// owner's for the owner, the group's for a member, the others' for the rest.
// Root, whom the system lets write anyway, is held to the owner's bit, so
// that a file the user made read-only stays so whoever runs the program.
bool permitsWriting(const struct stat &st) {
    const uid_t user = ::geteuid();
    if (user == 0 || st.st_uid == user)
        return st.st_mode & S_IWUSR;
    if (inOurGroups(st.st_gid))
        return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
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

// Where a save writes: the file itself, or the file its symbolic links lead
// to, so that a linked settings file stays linked.
QString replacedFile(const QString &path) {
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

// Writes and syncs `bytes` into a new file beside `target`, with the
// target's permissions when it exists, and gives it a temporary name. The
// file is written unnamed where the system allows (as QSaveFile does), so
// that a process killed while writing leaves nothing behind; it gets its
// name only once it is complete. Returns the name, or nothing on failure.
std::optional<QByteArray> writeTemporary(const QString &target, const QByteArray &bytes) {
    const QByteArray targetName = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(targetName.constData(), &st) == 0;
    const auto fill = [&](int fd) {
        if (exists)
            ::fchmod(fd, st.st_mode & 07777);
        return writeAll(fd, bytes) && ::fdatasync(fd) == 0;
    };

    const QFileInfo targetInfo(target);
    const QByteArray directory = QFile::encodeName(targetInfo.absolutePath());
    const QByteArray namePrefix = directory + '/' + temporaryPrefix(targetInfo.fileName());
    const int unnamed = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(unnamed);
        if (!fill(unnamed)) {
            ::close(unnamed);
            return std::nullopt;
        }
        bool linked = false;
        QByteArray name;
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            name = namePrefix + QFile::encodeName(temporarySuffix());
            linked = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                              AT_SYMLINK_FOLLOW) == 0;
            if (!linked && errno != EEXIST)
                break;
        }
        ::close(unnamed);
        if (linked)
            return name;
    }

    // Where unnamed files are not offered (or cannot be named without
    // /proc): a named one from the start.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = namePrefix + QFile::encodeName(temporarySuffix());
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return std::nullopt;
        bool written = fill(fd);
        written = ::close(fd) == 0 && written;
        if (written)
            return name;
        ::unlink(name.constData());
        return std::nullopt;
    }
    return std::nullopt;
}

// Replaces the file with `bytes` so that, whenever the process dies, the
// file is either the old one or the new one, whole: the bytes go to a
// temporary file beside it, are synced, and the temporary file is renamed
// over it. Any failure removes the temporary file and leaves the old one.
bool replaceFile(const QString &path, const QByteArray &bytes) {
    const QString target = replacedFile(path);
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && !permitsWriting(st))
        return false;
    const QFileInfo info(target);
    const QString directory = info.absolutePath();
    removeStaleTemporaries(directory, info.fileName());

    const std::optional<QByteArray> temporary = writeTemporary(target, bytes);
    if (!temporary)
        return false;
    reachSavePoint(SavePoint::BeforeRename);
    if (::rename(temporary->constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(temporary->constData());
        return false;
    }
    reachSavePoint(SavePoint::AfterRename);
    syncDirectory(directory);
    return true;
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

    // Brings the document up to date with the file. False when the file cannot
    // be used, which `problem` then explains.
    bool refresh() {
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

    bool failRead(int error) { return fail(QString::fromLocal8Bit(strerror(error))); }

    bool failKind(const struct stat &st) {
        return fail(QStringLiteral("%1, not an ordinary file").arg(nonRegularKind(st)));
    }

    bool fail(const QString &why) {
        document = RegistryDocument();
        documentVersion.reset();
        problem = QStringLiteral("%1: %2").arg(filePath, why);
        return false;
    }

    // Applies one change durably: under the lock against other instances the
    // file is read again, changed, and replaced atomically.
    bool save(const std::function<bool(RegistryDocument &)> &change) {
        const QString directory = QFileInfo(filePath).absolutePath();
        if (!QDir().mkpath(directory))
            return false;
        const FileLock lock(filePath + QStringLiteral(".lock"), lockWaitMs);
        if (!lock.isLocked() || !refresh() || !change(document))
            return false;

        if (!replaceFile(filePath, document.toExport())) {
            documentVersion.reset(); // the document now differs from the file
            return false;
        }

        struct stat st {};
        if (::stat(QFile::encodeName(filePath).constData(), &st) == 0)
            documentVersion = FileVersion(st);
        else
            documentVersion.reset();
        return true;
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

    if (!d->refresh())
        return false;
    if (!relative.isEmpty() && !d->document.hasKey(fullPath)) {
        if (!canCreate)
            return false;
        const bool created = d->save([&](RegistryDocument &document) {
            document.addKey(fullPath);
            return true;
        });
        if (!created)
            return false;
    }
    d->keyOpen = true;
    d->openKeyPath = fullPath;
    return true;
}

void Registry::closeKey() {
    d->keyOpen = false;
    d->openKeyPath.clear();
}

QString Registry::readString(const QString &name) const {
    if (!d->keyOpen)
        return {};
    if (!d->refresh())
        return {};
    const RegistryKey *key = d->document.key(d->openKeyPath);
    const RegistryValue *value = key ? key->value(name) : nullptr;
    if (!value)
        return {};
    if (value->type == RegSz)
        return value->text;
    if (value->type == RegExpandSz)
        return expandStringText(value->data);
    throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
}

void Registry::writeString(const QString &name, const QString &value) {
    writeStrings({{name, value}});
}

void Registry::writeStrings(const QList<QPair<QString, QString>> &values) {
    if (values.isEmpty())
        return;
    const bool written =
        d->keyOpen && d->save([&](RegistryDocument &document) {
            const bool isRoot = d->openKeyPath == rootName(d->root);
            if (!isRoot && !document.hasKey(d->openKeyPath))
                return false; // removed by someone else since it was opened
            RegistryKey &key = document.addKey(d->openKeyPath);
            for (const auto &[name, value] : values)
                key.setString(name, value);
            return true;
        });
    if (!written)
        throw RegistryError(
            QStringLiteral("Failed to set data for '%1'").arg(values.first().first));
}

QString Registry::loadProblem() const {
    d->refresh();
    return d->problem;
}

} // namespace solvano
