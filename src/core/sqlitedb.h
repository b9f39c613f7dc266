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
// SqliteError with SQLite's own words and its primary result code.
namespace solvano::sqlite {

class SqliteError : public std::exception {
public:
    SqliteError(int code, QString message);
    int code() const { return code_; }
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }
    // SQLITE_NOTADB or SQLITE_CORRUPT: the file is not a sound database.
    bool isDamage() const;

private:
    int code_;
    QString message_;
    QByteArray utf8_;
};

class Database {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };
    // Throws SqliteError when the file cannot be opened in that mode (an
    // absent file in ReadOnly and ReadWrite included).
    Database(const QString &path, Mode mode);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void execute(const char *sql);
    // How long a statement waits for another connection's lock.
    void setBusyTimeout(int milliseconds);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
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
