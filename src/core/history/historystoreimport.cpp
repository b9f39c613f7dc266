// SPDX-License-Identifier: GPL-3.0-or-later
// The store's import, apart from its reading: a program that only reads
// (the search provider) links neither this nor the history's readers.
#include "core/history/historystore.h"

#include "core/currencies/ecbcalendar.h"
#include "core/history/historystoreparts.h"
#include "core/history/sqlitedb.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace solvano {
namespace {

using sqlite::Database;
using sqlite::SqliteError;
using sqlite::Statement;

using namespace historystore;

// Days are Julian day numbers; a rate is its text as the document wrote it.
// The currency's code is kept once, so that a rate costs a few bytes.
constexpr const char *kSchema = R"(
CREATE TABLE IF NOT EXISTS currency(id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS publication(day INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS rate(currency INTEGER NOT NULL, day INTEGER NOT NULL,
                                text TEXT NOT NULL, PRIMARY KEY(currency, day)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS span(first INTEGER NOT NULL, last INTEGER NOT NULL);
)";

// The ECB's own closures are single working days (31 December 1999 and
// 2001); more than a week of working days without a publication is a hole
// in the document, which ends a span: no day inside it counts as covered.
constexpr int kLongestSilence = 5;

// A checkpoint after a failed import waits no longer for readers: it only
// keeps the -wal small.
constexpr int kCleanUpBusyMs = 250;

// More than SQLite writes at once (a page of at most 64 KiB and its frame's
// header): a file this close to the size limit failed at it.
constexpr qint64 kLargestWrite = 65536 + 64;

QString writeFailure(const QString &path, const QString &reason) {
    return QStringLiteral("The rates database %1 could not be written: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The largest of the store's files, its -wal included.
qint64 largestFile(const QString &path) {
    qint64 largest = 0;
    for (const QString &extra : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        struct stat status {};
        if (::lstat(QFile::encodeName(path + extra).constData(), &status) == 0)
            largest = std::max<qint64>(largest, status.st_size);
    }
    return largest;
}

// A full disk and a file-size limit by name, where SQLite says only "disk
// I/O error": by the system's error number when SQLite kept it, else by the
// limit (ulimit -f) the largest file reached or the space left on the disk,
// looked at before the -wal is truncated.
QString writeReason(const SqliteError &error, const QString &path) {
    switch (error.systemError()) {
    case EFBIG:
        return QStringLiteral("the file would pass the file-size limit (ulimit -f)");
    case ENOSPC:
        return QStringLiteral("the disk is full");
    case EDQUOT:
        return QStringLiteral("the disk quota is used up");
    default:
        break;
    }
    if (error.isReadOnly())
        return QStringLiteral("it is read-only: it or its folder cannot be written");
    if (error.isWriteFailure()) {
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            largestFile(path) + kLargestWrite >= qint64(limit.rlim_cur))
            return QStringLiteral("the file would pass the file-size limit (ulimit -f)");
        struct statvfs disk {};
        if (error.isFull() ||
            (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 &&
             qint64(disk.f_bavail) * qint64(disk.f_frsize) < kLargestWrite))
            return QStringLiteral("the disk is full");
    }
    return error.message();
}

// SQLite's quick check, which also reads the header: a file that is no
// database fails it as a damaged one does.
bool passesQuickCheck(const Database &db) {
    Statement check(db, "PRAGMA quick_check");
    return check.step() && check.text(0) == "ok";
}

// A rename that replaces nothing and follows no link: the link itself, the
// pipe itself is renamed.
bool renameAside(const QString &from, const QString &to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) // a file system without RENAME_NOREPLACE
        return false;
    if (fileKind(to) != FileKind::Absent)
        return false;
    return ::rename(source.constData(), target.constData()) == 0;
}

// Renames the database and its -wal and -shm files, never deleting one: a
// name already taken (twice in one second) gets a number.
QString setAside(const QString &path) {
    const QString stem = path + QStringLiteral(".broken-") + currentTime().toString(Qt::ISODate);
    QString target = stem;
    const QString extras[] = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    for (int n = 2; std::any_of(
             std::begin(extras), std::end(extras),
             [&](const QString &extra) { return fileKind(target + extra) != FileKind::Absent; });
         ++n)
        target = stem + QStringLiteral("-%1").arg(n);
    for (const QString &extra : extras) {
        if (fileKind(path + extra) == FileKind::Absent)
            continue;
        if (!renameAside(path + extra, target + extra))
            throw HistoryStoreError(
                writeFailure(path, QStringLiteral("it could not be set aside as %1: %2")
                                       .arg(QDir::toNativeSeparators(target + extra),
                                            QString::fromLocal8Bit(std::strerror(errno)))));
    }
    return target;
}

// Why the file at `path` is to be set aside before a store is begun there
// ("was damaged", "is a symbolic link, ..."), or empty when it is a store
// of ours or absent. Nothing that is not a regular file is opened. Damage
// is judged on a read-only connection: SQLite, closing a writable one on a
// file that is no database, removes the -wal and -shm files beside it,
// which are to be set aside with it; and a read-only connection writes
// nothing into another program's database.
QString reasonToSetAside(const QString &path, std::chrono::milliseconds busyTimeout) {
    if (QString why = notAFile(path); !why.isEmpty())
        return why;
    if (fileKind(path) == FileKind::Absent)
        return {};
    try {
        Database db(path, Database::Mode::ReadOnly);
        db.setBusyTimeout(int(busyTimeout.count()));
        if (!passesQuickCheck(db))
            return QStringLiteral("was damaged");
        return notOurs(db);
    } catch (const SqliteError &error) {
        if (error.isDamage())
            return QStringLiteral("was damaged");
        throw;
    }
}

// Step i brings a store of version i to version i + 1. Version 0 is a store
// begun before the version was kept, or a new file: its tables are made
// where missing and our application id written. A later schema adds its
// step here, and raises kSchemaVersion.
void toVersion1(Database &db) {
    db.execute(kSchema);
    db.execute(
        QByteArray("PRAGMA application_id = " + QByteArray::number(kApplicationId)).constData());
}

using Migration = void (*)(Database &);
constexpr Migration kMigrations[] = {toVersion1};
static_assert(std::size(kMigrations) == std::size_t(kSchemaVersion));

// Each step in a transaction of its own, the version written with it: a
// store is at one version or the next, never between, and another program
// bringing it up at the same time waits for the step and then finds it done.
void migrate(Database &db, const QString &path) {
    for (;;) {
        db.execute("BEGIN IMMEDIATE");
        try {
            const int version = schemaVersion(db);
            if (version == kSchemaVersion) {
                db.execute("COMMIT");
                return;
            }
            if (version < 0 || version > kSchemaVersion) // another program wrote it meanwhile
                throw HistoryStoreError(writeFailure(
                    path, QStringLiteral("it became schema version %1, which this Solvano does "
                                         "not know")
                              .arg(version)));
            kMigrations[version](db);
            db.execute(
                QByteArray("PRAGMA user_version = " + QByteArray::number(version + 1)).constData());
            db.execute("COMMIT");
        } catch (...) {
            try {
                db.execute("ROLLBACK");
            } catch (const SqliteError &) {
            }
            throw;
        }
    }
}

// Switching a new file to write-ahead logging takes it whole, and SQLite
// answers busy at once, without its busy handler, while another program
// holds it (bringing up the same new store): wait as the busy timeout would.
void useWriteAheadLog(Database &db, std::chrono::milliseconds busyTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + busyTimeout;
    for (;;) {
        try {
            db.execute("PRAGMA journal_mode=WAL");
            return;
        } catch (const SqliteError &error) {
            if (!error.isBusy() || std::chrono::steady_clock::now() >= deadline)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The ECB's working days strictly between two days, counted up to `enough`.
int workingDaysBetween(qint32 earlier, qint32 later, int enough) {
    int count = 0;
    for (qint32 day = earlier + 1; day < later && count <= enough; ++day) {
        if (isTargetWorkingDay(dayOf(day)))
            ++count;
    }
    return count;
}

// The spans of days the document covers: from its first day to its last,
// parted by every hole.
std::vector<std::pair<qint32, qint32>> coveredSpans(const HistoryDocument &document) {
    std::vector<std::pair<qint32, qint32>> spans;
    for (const HistoryDay &day : document.days) {
        const qint32 jd = julian(day.day);
        if (spans.empty() ||
            workingDaysBetween(spans.back().second, jd, kLongestSilence) > kLongestSilence)
            spans.emplace_back(jd, jd);
        else
            spans.back().second = jd;
    }
    return spans;
}

// The spans held and the document's, joined where they meet or overlap.
void mergeSpans(Database &db, std::vector<std::pair<qint32, qint32>> spans) {
    {
        Statement query(db, "SELECT first, last FROM span");
        while (query.step())
            spans.emplace_back(qint32(query.integer(0)), qint32(query.integer(1)));
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<qint32, qint32>> merged;
    for (const auto &span : spans) {
        if (!merged.empty() && span.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    db.execute("DELETE FROM span");
    Statement insert(db, "INSERT INTO span(first, last) VALUES(?1, ?2)");
    for (const auto &[from, to] : merged) {
        insert.bind(1, from).bind(2, to).step();
        insert.reset();
    }
}

// After a failed import the -wal keeps the failed transaction's frames:
// a checkpoint truncates it when no reader uses it, and a store file this
// import made, holding nothing, goes (with its -wal and -shm).
void removeIfNothingHeld(const QString &path) {
    if (fileKind(path) != FileKind::Regular)
        return;
    try {
        {
            Database db(path, Database::Mode::ReadOnly);
            if (hasTables(db)) {
                Statement any(db, "SELECT 1 FROM publication LIMIT 1");
                if (any.step())
                    return; // another program's import, meanwhile
            }
        }
        for (const QString &extra : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (fileKind(path + extra) == FileKind::Regular)
                QFile::remove(path + extra);
        }
    } catch (const SqliteError &) {
        // Busy or unreadable: left as it is.
    }
}

void cleanUpAfterFailure(std::unique_ptr<Database> &db, const QString &path, bool existed) {
    if (db) {
        try {
            db->setBusyTimeout(kCleanUpBusyMs);
            db->execute("PRAGMA wal_checkpoint(TRUNCATE)");
        } catch (const SqliteError &) {
        }
        db.reset();
    }
    if (!existed)
        removeIfNothingHeld(path);
}

QHash<QString, qint64> currencyIds(Database &db, const QStringList &codes) {
    QHash<QString, qint64> ids;
    Statement insert(db, "INSERT OR IGNORE INTO currency(code) VALUES(?1)");
    Statement find(db, "SELECT id FROM currency WHERE code = ?1");
    for (const QString &code : codes) {
        insert.bind(1, code).step();
        insert.reset();
        find.bind(1, code);
        if (find.step())
            ids.insert(code, find.integer(0));
        find.reset();
    }
    return ids;
}

void reportProgress(const ImportProgress &progress, qsizetype written) {
    if (progress && !progress(written))
        throw ImportCancelled(QStringLiteral("The import was cancelled"));
}

HistoryImport write(Database &db, const HistoryDocument &document, const ImportProgress &progress) {
    HistoryImport result;
    const QHash<QString, qint64> ids = currencyIds(db, document.codes);
    std::vector<qint64> idOf;
    idOf.reserve(std::size_t(document.codes.size()));
    for (const QString &code : document.codes)
        idOf.push_back(ids.value(code));

    Statement addDay(db, "INSERT OR IGNORE INTO publication(day) VALUES(?1)");
    Statement addRate(db, "INSERT OR IGNORE INTO rate(currency, day, text) VALUES(?1, ?2, ?3)");
    Statement changeRate(
        db, "UPDATE rate SET text = ?3 WHERE currency = ?1 AND day = ?2 AND text <> ?3");
    for (const HistoryDay &day : document.days) {
        addDay.bind(1, julian(day.day)).step();
        result.daysAdded += db.changes();
        addDay.reset();
    }
    // In the table's order, currency by currency and day by day, so that
    // every row is appended where the one before it went.
    struct Row {
        qint64 id;
        qint32 day;
        const HistoryRateText *text;
    };
    std::vector<Row> rows;
    rows.reserve(std::size_t(document.rateCount()));
    for (const HistoryDay &day : document.days) {
        for (const HistoryRate &rate : day.rates)
            rows.push_back({idOf[rate.currency], julian(day.day), &rate.text});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row &a, const Row &b) { return a.id < b.id; });
    // The rates are most of the work: their share done stands for the days.
    const qsizetype days = qsizetype(document.days.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % 4096 == 0)
            reportProgress(progress, qsizetype(i) * days / qsizetype(rows.size()));
        const Row &row = rows[i];
        addRate.bind(1, row.id).bind(2, row.day).bind(3, row.text->view()).step();
        const bool added = db.changes() > 0;
        addRate.reset();
        if (added) {
            ++result.ratesAdded;
            continue;
        }
        changeRate.bind(1, row.id).bind(2, row.day).bind(3, row.text->view()).step();
        result.ratesChanged += db.changes();
        changeRate.reset();
    }
    if (!document.days.empty())
        mergeSpans(db, coveredSpans(document));
    reportProgress(progress, days);
    return result;
}

} // namespace

HistoryImport HistoryStore::import(const HistoryDocument &document,
                                   const ImportProgress &progress) {
    dropReader(); // a file set aside below is read no more; read the new one after
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        throw HistoryStoreError(writeFailure(
            path_,
            QStringLiteral("its folder %1 cannot be made").arg(QDir::toNativeSeparators(folder))));
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        throw HistoryStoreError(
            writeFailure(path_, QStringLiteral("it is read-only: its folder %1 cannot be written")
                                    .arg(QDir::toNativeSeparators(folder))));
    HistoryImport result;
    bool existed = true;
    std::unique_ptr<Database> db;
    try {
        if (QString why = reasonToSetAside(path_, busyTimeout_); !why.isEmpty()) {
            result.setAsidePath = setAside(path_);
            result.setAsideReason = std::move(why);
        }
        existed = fileKind(path_) != FileKind::Absent;
        db = std::make_unique<Database>(path_, Database::Mode::Create);
        if (db->isReadOnly())
            throw HistoryStoreError(
                writeFailure(path_, QStringLiteral("it is read-only: the file cannot be written")));
        db->setBusyTimeout(int(busyTimeout_.count()));
        useWriteAheadLog(*db, busyTimeout_);
        db->execute("PRAGMA synchronous=NORMAL");
        db->execute("PRAGMA cache_size=-16000");
        migrate(*db, path_);
        db->execute("BEGIN IMMEDIATE");
        try {
            const HistoryImport written = write(*db, document, progress);
            db->execute("COMMIT");
            result.daysAdded = written.daysAdded;
            result.ratesAdded = written.ratesAdded;
            result.ratesChanged = written.ratesChanged;
            return result;
        } catch (...) {
            try {
                db->execute("ROLLBACK");
            } catch (const SqliteError &) {
            }
            throw;
        }
    } catch (...) {
        // Judged before the clean-up truncates the -wal.
        bool fromSqlite = false;
        bool busy = false;
        QString reason;
        try {
            throw;
        } catch (const SqliteError &error) {
            fromSqlite = true;
            busy = error.isBusy();
            reason = writeReason(error, path_);
        } catch (...) {
        }
        cleanUpAfterFailure(db, path_, existed);
        if (!fromSqlite)
            throw;
        if (busy)
            throw HistoryStoreBusy(busyText(path_));
        throw HistoryStoreError(writeFailure(path_, reason));
    }
}

} // namespace solvano
