// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/history/sqlitedb.h"

#include <QString>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace solvano::test {

// Another program holding the store of past rates with an exclusive lock,
// as sqlite3 does with PRAGMA locking_mode=EXCLUSIVE and a transaction left
// open: a child process, from construction until destruction kills it.
class StoreHolder {
public:
    explicit StoreHolder(const QString &path) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            try {
                // Open until the process is killed.
                auto *db = new sqlite::Database(path, sqlite::Database::Mode::ReadWrite);
                db->execute("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                            "INSERT INTO publication(day) VALUES(1)");
                if (::write(ready[1], "x", 1) != 1)
                    ::_exit(1);
            } catch (...) {
                ::_exit(1);
            }
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        holding_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~StoreHolder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    StoreHolder(const StoreHolder &) = delete;
    StoreHolder &operator=(const StoreHolder &) = delete;

    bool holding() const { return holding_; }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

} // namespace solvano::test
