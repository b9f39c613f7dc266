// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filelock.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace solvano {

FileLock::FileLock(const QString &lockFilePath, int waitMs) {
    fd_ = ::open(QFile::encodeName(lockFilePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // Tried again every millisecond: a holder that saves again and again
    // releases the lock only for a moment between its saves, which longer
    // pauses would mostly miss. The wait is short, so the tries cost little.
    const QDeadlineTimer deadline(waitMs);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = errno;
            return;
        }
        if (deadline.hasExpired()) {
            error_ = EWOULDBLOCK;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

bool FileLock::isHeldElsewhere() const {
    return error_ == EWOULDBLOCK;
}

} // namespace solvano
