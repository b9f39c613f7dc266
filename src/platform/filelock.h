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

    bool isLocked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

} // namespace solvano
