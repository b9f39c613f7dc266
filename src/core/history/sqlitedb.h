// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A thin hold on SQLite's C API: one connection and its prepared
// statements, each closed by its destructor. Every failure throws
// SqliteError with SQLite's own words, its extended result code and the
// system's error number behind it. No connection follows a symbolic link to
// its database file (the folders leading to it may be links).
namespace solvano::sqlite {

class SqliteError : public std::exception {
public:
    SqliteError(int code, QString message);
    int code() const { return code_; }
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }
    // SQLITE_NOTADB or SQLITE_CORRUPT: the file is not a sound database.
    bool isDamage() const;
    // SQLITE_BUSY or SQLITE_LOCKED: another connection holds a lock longer
    // than the busy timeout.
    bool isBusy() const;
    // SQLITE_READONLY: the file, its folder or its -shm cannot be written.
    bool isReadOnly() const;
    // SQLITE_CANTOPEN.
    bool isCantOpen() const;
    // SQLITE_FULL: the disk is full.
    bool isFull() const;
    // SQLITE_IOERR or SQLITE_FULL: a write or a sync failed.
    bool isWriteFailure() const;
    // The errno of the system call that failed (ENOSPC, EFBIG...), or 0.
    int systemError() const { return systemError_; }
    void setSystemError(int error) { systemError_ = error; }

private:
    int code_;
    QString message_;
    QByteArray utf8_;
    int systemError_ = 0;
};

class Database {
public:
    // Immutable reads a file that nobody can change while it is open
    // (SQLite's immutable=1): no lock and no -shm, so that a WAL database in
    // a folder the reader cannot write is still read.
    enum class Mode { ReadOnly, ReadWrite, Create, Immutable };
    // Throws SqliteError when the file cannot be opened in that mode (an
    // absent file in ReadOnly and ReadWrite included), or when it is a
    // symbolic link.
    Database(const QString &path, Mode mode);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void execute(const char *sql);
    // How long a statement waits for another connection's lock.
    void setBusyTimeout(int milliseconds);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // SQLite opened the file read-only, though asked to write it: the file
    // cannot be written by this process.
    bool isReadOnly() const;
    sqlite3 *handle() const { return db_; }
    [[noreturn]] void fail(int code) const;

private:
    sqlite3 *db_ = nullptr;
};

class Statement {
public:
    Statement(const Database &db, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, std::int64_t value);
    Statement &bind(int index, std::string_view text);
    Statement &bind(int index, const QString &text);
    // True while it gives a row; false when done.
    bool step();
    // Done with one run: ready to bind and step again.
    void reset();

    std::int64_t integer(int column) const;
    std::string_view text(int column) const;
    bool isNull(int column) const;

private:
    const Database &db_;
    sqlite3_stmt *statement_ = nullptr;
};

} // namespace solvano::sqlite
