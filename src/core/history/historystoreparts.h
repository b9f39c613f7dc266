// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/history/sqlitedb.h"

#include <QDate>
#include <QString>
#include <cstdint>

// What the store's reading (historystore.cpp) and its import
// (historystoreimport.cpp) share: a program that only reads links no
// import and none of the history's readers.
namespace solvano::historystore {

// Our mark in the database header (PRAGMA application_id): "Solv". A
// database with another program's mark is never written.
inline constexpr std::int32_t kApplicationId = 0x536F6C76;
// The schema's version (PRAGMA user_version). Version 0 is a store made
// before the version was kept, or a new empty file; see migrate() in
// historystoreimport.cpp for how a store reaches the current version.
inline constexpr int kSchemaVersion = 1;

inline qint32 julian(QDate day) {
    return qint32(day.toJulianDay());
}

inline QDate dayOf(qint32 julianDay) {
    return QDate::fromJulianDay(julianDay);
}

// Whether the tables are there: another program may be beginning the file.
inline bool hasTables(const sqlite::Database &db) {
    sqlite::Statement query(
        db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='span'");
    return query.step() && query.integer(0) > 0;
}

// What lies at a path, seen without following a symbolic link; Unknown
// when it cannot be looked at (its folder not searchable: `error` gets
// errno).
enum class FileKind { Absent, Regular, SymbolicLink, Folder, Pipe, Device, Socket, Unknown };
FileKind fileKind(const QString &path, int *error = nullptr);

// Why the store at `path` or its -wal or -shm file is no file SQLite may
// open ("is a symbolic link, which Solvano never follows", "has a -wal that
// is a named pipe, not a file"); empty when each is a regular file, absent
// or cannot be looked at (SQLite then says why it cannot open it).
// Nothing is opened: a named pipe would hold the opener until a writer came.
QString notAFile(const QString &path);

// Whether an open database is a store of ours that this version reads and
// writes: our application id and a schema version from 1 to ours, or
// version 0 with no application id and none but our tables (a store begun
// before either was kept, or a new empty file). Otherwise why not, after the store's path:
// "is another program's database (application id 0x47504b47), which Solvano
// never writes". Throws SqliteError when the header cannot be read.
QString notOurs(const sqlite::Database &db);

// "The store of past rates <path> is busy: another program holds it; ...".
QString busyText(const QString &path);

// The schema version the database's header gives.
int schemaVersion(const sqlite::Database &db);

} // namespace solvano::historystore
