// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// An exclusive lock between processes, held on a lock file for the lifetime of
// this object. The kernel drops it when its holder exits, so a crashed
// instance never leaves a stale lock behind, and taking it writes nothing.
namespace solvano {

class FileLock {
public:
    // Waits up to `waitMs` for the lock; creates the lock file when missing.
    FileLock(const QString &lockFilePath, int waitMs);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return error_ == 0; }
    // Another process held the lock for the whole wait.
    bool isHeldElsewhere() const;
    // Why the lock was not taken: the errno of opening or locking the lock
    // file, EWOULDBLOCK when it is held elsewhere; 0 when it is locked.
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

} // namespace solvano
