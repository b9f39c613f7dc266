// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/sqlitedb.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace solvano::sqlite {

// Wraps an SQLite connection and its prepared statements, and turns failed calls into thrown
// SqliteError values. A Database is opened first and Statements are prepared on it; each is bound,
// stepped until it gives no more rows, then reset for another run. Bind, step and execute hand a
// failing code to Database::fail, which adds the message and errno kept by the connection. A
// Statement holds a reference to its Database, so the Database must outlive it.
SqliteError::SqliteError(int code, QString message)
    : code_(code), message_(std::move(message)), utf8_(message_.toUtf8()) {}

// The low byte of an extended code is its primary code, so the mask catches each variant:
// SQLITE_CORRUPT_INDEX is 779 (0x30B), and 0x0B is 11, SQLITE_CORRUPT. The tests below work alike.
bool SqliteError::isDamage() const {
    return (code_ & 0xFF) == SQLITE_NOTADB || (code_ & 0xFF) == SQLITE_CORRUPT;
}

bool SqliteError::isBusy() const {
    return (code_ & 0xFF) == SQLITE_BUSY || (code_ & 0xFF) == SQLITE_LOCKED;
}

bool SqliteError::isReadOnly() const {
    return (code_ & 0xFF) == SQLITE_READONLY;
}

bool SqliteError::isCantOpen() const {
    return (code_ & 0xFF) == SQLITE_CANTOPEN;
}

bool SqliteError::isFull() const {
    return (code_ & 0xFF) == SQLITE_FULL;
}

bool SqliteError::isWriteFailure() const {
    return (code_ & 0xFF) == SQLITE_IOERR || (code_ & 0xFF) == SQLITE_FULL;
}

namespace {

// SQLITE_OPEN_NOFOLLOW refuses a link anywhere in the path: the folders
// (a home reached through a link, say) are resolved first, so that only the
// file's own name may not be one.
QString withFolderResolved(const QString &path) {
    const QFileInfo file(path);
    // Empty when the folder does not exist; the plain absolute path is then used, and SQLite
    // reports the failure itself.
    const QString folder = file.absoluteDir().canonicalPath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + QLatin1Char('/') + file.fileName();
}

} // namespace

Database::Database(const QString &path, Mode mode) {
    // Without SQLite's own mutex, a connection and its statements must not be used by two threads
    // at once.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    const QString resolved = withFolderResolved(path);
    QByteArray name = resolved.toUtf8();
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::Immutable:
        // A URI, its path percent-encoded: a '?' or '#' in a folder's name
        // stays part of the path.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = QUrl::fromLocalFile(resolved).toEncoded() + "?immutable=1";
        break;
    }
    const int code = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        const QString message =
            db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
        // Extended codes are not switched on yet, so the extended one is asked for. Code, message
        // and errno are all taken before the close, which ends the handle they come from.
        SqliteError error(db_ ? sqlite3_extended_errcode(db_) : code, message);
        if (db_)
            error.setSystemError(sqlite3_system_errno(db_));
        // A constructor that throws gets no destructor call, so the handle is closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
    sqlite3_extended_result_codes(db_, 1);
}

// sqlite3_close refuses while a statement is unfinalized, so Statements have to be destroyed
// before their Database.
Database::~Database() {
    sqlite3_close(db_);
}

// The message and errno belong to the connection's latest failure: call this before any other
// SQLite call on it.
void Database::fail(int code) const {
    SqliteError error(code, QString::fromUtf8(sqlite3_errmsg(db_)));
    error.setSystemError(sqlite3_system_errno(db_));
    throw error;
}

void Database::execute(const char *sql) {
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(code);
}

void Database::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

// An INSERT OR IGNORE that met an existing row counts 0, which is how the import tells added rows
// from known ones.
int Database::changes() const {
    return sqlite3_changes(db_);
}

bool Database::isReadOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

Statement::Statement(const Database &db, const char *sql) : db_(db) {
    const int code =
        sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (code != SQLITE_OK)
        db.fail(code);
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement &Statement::bind(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK)
        db_.fail(code);
    return *this;
}

// SQLITE_TRANSIENT has SQLite copy the text at once, so the caller's buffer may go away before
// step(). The QString overload below needs this, as its UTF-8 bytes are local.
Statement &Statement::bind(int index, std::string_view text) {
    const int code =
        sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK)
        db_.fail(code);
    return *this;
}

Statement &Statement::bind(int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return bind(index, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

bool Statement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Ends the failed run, so the statement can be bound again; the reset leaves the step's error
    // in place for fail() to read.
    sqlite3_reset(statement_);
    db_.fail(code);
}

// SQLite takes no new binding on a statement in mid-run, and a reset alone keeps the old values.
// Clearing them makes a forgotten bind a NULL, not the last run's value.
void Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

// The view points into SQLite's memory and ends with the next step, reset or destruction: copy
// what must last. A NULL column gives an empty view.
std::string_view Statement::text(int column) const {
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return data ? std::string_view(data, std::size_t(size)) : std::string_view();
}

// Ask before integer() or text(), since a conversion may change the type SQLite reports; integer()
// gives 0 for NULL.
bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

} // namespace solvano::sqlite
