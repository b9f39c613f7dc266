// SPDX-License-Identifier: GPL-3.0-or-later
// The store's import, apart from its reading: a program that only reads
// (the search provider) links neither this nor the history's readers.
#include "core/historystore.h"

#include "core/historystoreparts.h"
#include "core/sqlitedb.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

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

QString writeFailure(const QString &path, const QString &reason) {
    return QStringLiteral("The rates database %1 could not be written: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// SQLite's quick check, which also reads the header: a file that is no
// database fails it as a damaged one does.
bool passesQuickCheck(const Database &db) {
    Statement check(db, "PRAGMA quick_check");
    return check.step() && check.text(0) == "ok";
}

// Renames the database and its -wal and -shm files, never deleting one.
QString setAside(const QString &path) {
    const QString suffix = QStringLiteral(".broken-") + currentTime().toString(Qt::ISODate);
    const QString target = path + suffix;
    for (const QString &extra : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!QFileInfo::exists(path + extra))
            continue;
        if (!QFile::rename(path + extra, target + extra))
            throw HistoryStoreError(
                writeFailure(path, QStringLiteral("the damaged file could not be set aside")));
    }
    return target;
}

// Damage is judged on a read-only connection: SQLite, closing a writable
// one on a file that is no database, removes the -wal and -shm files beside
// it, which are to be set aside with it.
bool isDamaged(const QString &path) {
    if (!QFileInfo::exists(path))
        return false;
    try {
        Database db(path, Database::Mode::ReadOnly);
        db.setBusyTimeout(kBusyTimeoutMs);
        return !passesQuickCheck(db);
    } catch (const SqliteError &error) {
        return error.isDamage();
    }
}

// The spans held and the document's, joined where they meet or overlap.
void mergeSpan(Database &db, qint32 first, qint32 last) {
    std::vector<std::pair<qint32, qint32>> spans{{first, last}};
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
    db.execute(kSchema);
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
        mergeSpan(db, julian(document.first()), julian(document.last()));
    reportProgress(progress, days);
    return result;
}

} // namespace

HistoryImport HistoryStore::import(const HistoryDocument &document,
                                   const ImportProgress &progress) {
    dropReader(); // a damaged file is set aside below; read the new one after
    const QFileInfo file(path_);
    if (!QDir().mkpath(file.absolutePath()))
        throw HistoryStoreError(
            writeFailure(path_, QStringLiteral("its folder %1 cannot be made")
                                    .arg(QDir::toNativeSeparators(file.absolutePath()))));
    QString setAsidePath;
    if (isDamaged(path_))
        setAsidePath = setAside(path_);
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(path_, Database::Mode::Create);
        db->setBusyTimeout(kBusyTimeoutMs);
        db->execute("PRAGMA journal_mode=WAL");
        db->execute("PRAGMA synchronous=NORMAL");
        db->execute("PRAGMA cache_size=-16000");
        db->execute("BEGIN IMMEDIATE");
        try {
            HistoryImport result = write(*db, document, progress);
            db->execute("COMMIT");
            result.setAsidePath = setAsidePath;
            return result;
        } catch (...) {
            try {
                db->execute("ROLLBACK");
            } catch (const SqliteError &) {
            }
            throw;
        }
    } catch (const SqliteError &error) {
        throw HistoryStoreError(writeFailure(path_, error.message()));
    }
}

} // namespace solvano
