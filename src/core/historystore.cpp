// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/historystore.h"

#include "core/ecbcalendar.h"
#include "core/sqlitedb.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace solvano {
namespace {

using sqlite::Database;
using sqlite::SqliteError;
using sqlite::Statement;

// Days are Julian day numbers; a rate is its text as the document wrote it.
// The currency's code is kept once, so that a rate costs a few bytes.
constexpr const char *kSchema = R"(
CREATE TABLE IF NOT EXISTS currency(id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS publication(day INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS rate(currency INTEGER NOT NULL, day INTEGER NOT NULL,
                                text TEXT NOT NULL, PRIMARY KEY(currency, day)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS span(first INTEGER NOT NULL, last INTEGER NOT NULL);
)";

// Another program's import takes well under a second; a reader or a second
// import waits for it rather than failing.
constexpr int kBusyTimeoutMs = 10000;

// The ECB has never been shut for more than a long Easter weekend or the
// days around Christmas; a day further from the last publication held is
// never taken as covered by it.
constexpr int kLongestClosure = 7;

qint32 julian(QDate day) {
    return qint32(day.toJulianDay());
}

QDate dayOf(qint32 julianDay) {
    return QDate::fromJulianDay(julianDay);
}

QString readFailure(const QString &path, const SqliteError &error) {
    if (error.isDamage())
        return QStringLiteral("The rates database %1 is damaged (%2); \"solvano update --history\" "
                              "sets it aside and begins a new one")
            .arg(QDir::toNativeSeparators(path), error.message());
    return QStringLiteral("The rates database %1 cannot be read: %2")
        .arg(QDir::toNativeSeparators(path), error.message());
}

QString writeFailure(const QString &path, const QString &reason) {
    return QStringLiteral("The rates database %1 could not be written: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

bool hasTables(const Database &db) {
    Statement query(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='span'");
    return query.step() && query.integer(0) > 0;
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

std::optional<QDate> HistorySnapshot::publicationOnOrBefore(QDate day) const {
    const qint32 jd = julian(day);
    auto it = std::upper_bound(publications_.begin(), publications_.end(), jd);
    if (it == publications_.begin())
        return std::nullopt;
    return dayOf(*std::prev(it));
}

bool HistorySnapshot::holds(QDate day) const {
    const qint32 jd = julian(day);
    qint32 lastBefore = 0;
    for (const Span &span : spans_) {
        if (span.first <= jd && jd <= span.last)
            return true;
        if (span.last < jd)
            lastBefore = std::max(lastBefore, span.last);
    }
    if (lastBefore == 0 || jd - lastBefore > kLongestClosure)
        return false;
    for (qint32 d = lastBefore + 1; d <= jd; ++d) {
        if (isTargetWorkingDay(dayOf(d)))
            return false;
    }
    return true;
}

QDate HistorySnapshot::coveredThrough(QDate from) const {
    const qint32 start = julian(from);
    std::optional<qint32> through;
    for (const Span &span : spans_) { // oldest first, merged where they meet
        if (!through) {
            if (span.first <= start && start <= span.last)
                through = span.last;
            continue;
        }
        qint32 nextWorking = *through + 1;
        while (!isTargetWorkingDay(dayOf(nextWorking)))
            ++nextWorking;
        if (span.first > nextWorking)
            break;
        through = std::max(*through, span.last);
    }
    return through ? dayOf(*through) : QDate();
}

const HistorySeries *HistorySnapshot::series(const QString &code) const {
    const auto found = series_.constFind(code);
    return found == series_.cend() ? nullptr : &*found;
}

const HistoryRateText *HistorySnapshot::rate(const QString &code, QDate day) const {
    const HistorySeries *found = series(code);
    if (!found)
        return nullptr;
    const qint32 jd = julian(day);
    const auto it = std::lower_bound(found->days.begin(), found->days.end(), jd);
    if (it == found->days.end() || *it != jd)
        return nullptr;
    return &found->rates[std::size_t(it - found->days.begin())];
}

QString HistoryStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/solvano/rates.sqlite");
}

HistoryStore::HistoryStore(QString path) : path_(std::move(path)) {}

HistoryStore::~HistoryStore() = default;

// A read connection and its statements, kept between snapshots: a warm
// store answers a day in microseconds. Each snapshot is one read
// transaction, so it sees another program's import whole or not at all.
struct HistoryStore::Reader {
    explicit Reader(const QString &path) : db(path, Database::Mode::ReadOnly) {
        db.setBusyTimeout(kBusyTimeoutMs);
    }
    Database db;
    std::unique_ptr<Statement> before;
    std::unique_ptr<Statement> days;
    std::unique_ptr<Statement> spans;
    std::unique_ptr<Statement> codes;
    std::unique_ptr<Statement> rates;

    // False while the file has no tables yet (another program begins it).
    bool prepare() {
        if (rates)
            return true;
        if (!hasTables(db))
            return false;
        before =
            std::make_unique<Statement>(db, "SELECT max(day) FROM publication WHERE day <= ?1");
        days = std::make_unique<Statement>(
            db, "SELECT day FROM publication WHERE day BETWEEN ?1 AND ?2 ORDER BY day");
        spans = std::make_unique<Statement>(db, "SELECT first, last FROM span ORDER BY first");
        codes = std::make_unique<Statement>(db, "SELECT code FROM currency ORDER BY code");
        rates = std::make_unique<Statement>(db, "SELECT day, text FROM rate WHERE currency = "
                                                "(SELECT id FROM currency WHERE code = ?1) "
                                                "AND day BETWEEN ?2 AND ?3 ORDER BY day");
        return true;
    }
};

void HistoryStore::read(HistorySnapshot &snapshot, const QStringList &codes, QDate from,
                        QDate to) const {
    Reader &r = *reader_;
    qint32 start = julian(from);
    if (r.before->bind(1, julian(from)).step() && !r.before->isNull(0))
        start = qint32(r.before->integer(0));
    r.before->reset();
    r.days->bind(1, start).bind(2, julian(to));
    while (r.days->step())
        snapshot.publications_.push_back(qint32(r.days->integer(0)));
    r.days->reset();
    while (r.spans->step())
        snapshot.spans_.push_back({qint32(r.spans->integer(0)), qint32(r.spans->integer(1))});
    r.spans->reset();
    while (r.codes->step()) {
        const std::string_view code = r.codes->text(0);
        snapshot.codes_ << QString::fromUtf8(code.data(), qsizetype(code.size()));
    }
    r.codes->reset();
    for (const QString &code : codes) {
        if (snapshot.series_.contains(code))
            continue;
        HistorySeries series;
        r.rates->bind(1, code).bind(2, start).bind(3, julian(to));
        while (r.rates->step()) {
            const std::string_view text = r.rates->text(1);
            HistoryRateText rate;
            rate.length = std::uint8_t(std::min(text.size(), rate.digits.size()));
            std::copy_n(text.begin(), rate.length, rate.digits.begin());
            series.days.push_back(qint32(r.rates->integer(0)));
            series.rates.push_back(rate);
        }
        r.rates->reset();
        if (!series.days.empty())
            snapshot.series_.insert(code, std::move(series));
    }
}

HistorySnapshot HistoryStore::snapshot(const QStringList &codes, QDate from, QDate to) const {
    HistorySnapshot snapshot;
    if (!QFileInfo::exists(path_)) {
        reader_.reset();
        return snapshot;
    }
    try {
        if (!reader_)
            reader_ = std::make_unique<Reader>(path_);
        if (!reader_->prepare())
            return snapshot;
        reader_->db.execute("BEGIN");
        try {
            read(snapshot, codes, from, to);
        } catch (...) {
            try {
                reader_->db.execute("ROLLBACK");
            } catch (const SqliteError &) {
            }
            throw;
        }
        reader_->db.execute("COMMIT");
    } catch (const SqliteError &error) {
        reader_.reset();
        throw HistoryStoreError(readFailure(path_, error));
    }
    return snapshot;
}

HistoryImport HistoryStore::import(const HistoryDocument &document,
                                   const ImportProgress &progress) {
    reader_.reset(); // a damaged file is set aside below; read the new one after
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
