// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sqlitedb.h"

#include <QDate>

// What the store's reading (historystore.cpp) and its import
// (historystoreimport.cpp) share: a program that only reads links no
// import and none of the history's readers.
namespace solvano::historystore {

// Another program's import takes well under a second; a reader or a second
// import waits for it rather than failing.
inline constexpr int kBusyTimeoutMs = 10000;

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

} // namespace solvano::historystore
