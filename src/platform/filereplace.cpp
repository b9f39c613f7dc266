// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filereplace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace solvano {
namespace {

// The file's data is synced before the rename; this makes the rename itself durable.
void syncDirectory(const QString &directory) {
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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

// 0, or the errno of the write that failed.
int writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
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

// Where a save writes: the file itself, or the file its symbolic links lead
// to, so that a linked settings file stays linked.
QString replacedFile(const QString &path) {
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

// A written temporary file: its name, or why it could not be written.
struct Temporary {
    QByteArray name; // empty on failure
    int error = 0;
};

// Writes and syncs `bytes` into a new file beside `target`, with the
// target's permissions when it exists, and gives it a temporary name. The
// file is written unnamed where the system allows (as QSaveFile does), so
// that a process killed while writing leaves nothing behind; it gets its
// name only once it is complete.
Temporary writeTemporary(const QString &target, const QByteArray &bytes) {
    const QByteArray targetName = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(targetName.constData(), &st) == 0;
    const auto fill = [&](int fd) {
        if (exists)
            ::fchmod(fd, st.st_mode & 07777);
        if (const int error = writeAll(fd, bytes))
            return error;
        return ::fdatasync(fd) == 0 ? 0 : errno;
    };

    const QFileInfo targetInfo(target);
    const QByteArray directory = QFile::encodeName(targetInfo.absolutePath());
    const QByteArray namePrefix = directory + '/' + temporaryPrefix(targetInfo.fileName());
    const int unnamed = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(unnamed);
        if (const int error = fill(unnamed)) {
            ::close(unnamed);
            return {{}, error};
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
            return {name, 0};
    }

    // Where unnamed files are not offered (or cannot be named without
    // /proc): a named one from the start.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = namePrefix + QFile::encodeName(temporarySuffix());
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return {{}, errno};
        int error = fill(fd);
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0)
            return {name, 0};
        ::unlink(name.constData());
        return {{}, error};
    }
    return {{}, EEXIST};
}

} // namespace

int createFolder(const QString &directory) {
    const QByteArray path = QFile::encodeName(QFileInfo(directory).absoluteFilePath());
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    // Each missing folder from the top: the first that cannot be made says why.
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray folder = slash < 0 ? path : path.left(slash);
        if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            break;
    }
    if (::stat(path.constData(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int replaceFile(const QString &path, const QByteArray &bytes, const SavePointHook &reach) {
    const QString target = replacedFile(path);
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && !permitsWriting(st))
        return EACCES;
    const QFileInfo info(target);
    const QString directory = info.absolutePath();
    removeStaleTemporaries(directory, info.fileName());

    const Temporary temporary = writeTemporary(target, bytes);
    if (temporary.error)
        return temporary.error;
    if (reach)
        reach(SavePoint::BeforeRename);
    if (::rename(temporary.name.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.name.constData());
        return error;
    }
    if (reach)
        reach(SavePoint::AfterRename);
    syncDirectory(directory);
    return 0;
}

} // namespace solvano
