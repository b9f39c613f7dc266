// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/historystore.h"

#include "core/currencies/downloadedrate.h"
#include "core/currencies/ecbcalendar.h"
#include "core/history/historystoreparts.h"
#include "core/history/sqlitedb.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace solvano {
namespace {

using sqlite::Database;
using sqlite::SqliteError;
using sqlite::Statement;
using namespace historystore;

// The ECB has never been shut for more than a long Easter weekend or the
// days around Christmas; a day further from the last publication held is
// never taken as covered by it.
constexpr int kLongestClosure = 7;

// The only table names notOurs() accepts in a file that carries no application id.
const char *const kOurTables[] = {"currency", "publication", "rate", "span"};

QString shownPath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// Translates SQLite's error for the user and never returns. Only damage advises beginning a new
// store; a busy file or another failure does not.
[[noreturn]] void throwReadFailure(const QString &path, const SqliteError &error) {
    if (error.isBusy())
        throw HistoryStoreBusy(busyText(path));
    if (error.isDamage())
        throw HistoryStoreError(
            QStringLiteral("The rates database %1 is damaged (%2); \"solvano update --history\" "
                           "sets it aside and begins a new one")
                .arg(shownPath(path), error.message()));
    throw HistoryStoreError(QStringLiteral("The rates database %1 cannot be read: %2")
                                .arg(shownPath(path), error.message()));
}

// Builds the exception and leaves the throw to the caller. The reason has to continue the sentence
// after the path, as "is a folder, not a file" does.
HistoryStoreError refusal(const QString &path, const QString &why) {
    return HistoryStoreError(QStringLiteral("The store of past rates %1 %2; \"solvano update "
                                            "--history\" sets it aside and begins a new one")
                                 .arg(shownPath(path), why));
}

// Empty for the three kinds that notAFile() lets pass. Without a default label, a compiler can
// warn when a new kind is not handled here.
QString kindText(FileKind kind) {
    switch (kind) {
    case FileKind::SymbolicLink:
        return QStringLiteral("is a symbolic link, which Solvano never follows");
    case FileKind::Folder:
        return QStringLiteral("is a folder, not a file");
    case FileKind::Pipe:
        return QStringLiteral("is a named pipe, not a file");
    case FileKind::Device:
        return QStringLiteral("is a device, not a file");
    case FileKind::Socket:
        return QStringLiteral("is a socket, not a file");
    case FileKind::Unknown:
    case FileKind::Absent:
    case FileKind::Regular:
        break;
    }
    return {};
}

// No row counts as 0, which is also what SQLite reports for an application id or user version that
// was never set.
qint64 pragmaValue(const Database &db, const char *sql) {
    Statement query(db, sql);
    return query.step() ? query.integer(0) : 0;
}

// The -wal holds frames: a reader that ignored it (immutable) would miss them.
bool walHoldsFrames(const QString &path) {
    struct stat status {};
    // A -wal that is missing or cannot be looked at counts as holding no frames, as does an empty
    // one.
    return ::lstat(QFile::encodeName(path + QStringLiteral("-wal")).constData(), &status) == 0 &&
           status.st_size > 0;
}

} // namespace

namespace historystore {

// Uses lstat, so a symbolic link is reported as itself and not as the file it leads to. The error
// number is written only when the call fails.
FileKind fileKind(const QString &path, int *error) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        if (error)
            *error = errno;
        // ENOTDIR means that a part of the path is no folder, so nothing can exist there. Any
        // other failure, such as a folder that may not be searched, does not prove the file
        // absent.
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Absent : FileKind::Unknown;
    }
    switch (status.st_mode & S_IFMT) {
    case S_IFREG:
        return FileKind::Regular;
    case S_IFLNK:
        return FileKind::SymbolicLink;
    case S_IFDIR:
        return FileKind::Folder;
    case S_IFIFO:
        return FileKind::Pipe;
    case S_IFCHR:
    case S_IFBLK:
        return FileKind::Device;
    case S_IFSOCK:
        return FileKind::Socket;
    default:
        return FileKind::Unknown;
    }
}

// Empty when nothing speaks against opening the path. Absent and unknown kinds pass too, so a
// caller has to tell them apart with fileKind(), as snapshot() does first.
QString notAFile(const QString &path) {
    const FileKind kind = fileKind(path);
    if (kind != FileKind::Absent && kind != FileKind::Regular && kind != FileKind::Unknown)
        return kindText(kind);
    // SQLite opens these companions by name beside the database, so they are held to the same rule
    // as the file itself.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const FileKind companion = fileKind(path + suffix);
        if (companion != FileKind::Absent && companion != FileKind::Regular &&
            companion != FileKind::Unknown)
            return QStringLiteral("has a %1 that %2").arg(suffix, kindText(companion));
    }
    return {};
}

QString busyText(const QString &path) {
    return QStringLiteral("The store of past rates %1 is busy: another program holds it; try "
                          "again in a moment")
        .arg(shownPath(path));
}

int schemaVersion(const Database &db) {
    return int(pragmaValue(db, "PRAGMA user_version"));
}

// Gives the reason for refusing a database, or an empty text when it may be used. The application
// id decides first; the tables and the version are weighed only when no id is set.
QString notOurs(const Database &db) {
    const qint64 id = pragmaValue(db, "PRAGMA application_id");
    const int version = schemaVersion(db);
    // With our id the version must lie in 1 to kSchemaVersion; version 0 under our id is refused
    // as well.
    if (id == kApplicationId) {
        if (version >= 1 && version <= kSchemaVersion)
            return {};
        return QStringLiteral("is of schema version %1, which this Solvano does not know (it "
                              "knows %2)")
            .arg(version)
            .arg(kSchemaVersion);
    }
    // An id is a signed 32-bit number; the cast prints a negative one as its eight hex digits, so
    // -1 shows as ffffffff.
    if (id != 0)
        return QStringLiteral("is another program's database (application id 0x%1), which "
                              "Solvano never writes")
            .arg(quint32(id), 8, 16, QLatin1Char('0'));
    bool foreignTables = false;
    // An underscore in LIKE matches any character, so it is escaped: only names that really begin
    // with "sqlite_" are left out, and "sqliteXdata" still counts as a table.
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                         "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    while (tables.step()) {
        const std::string_view name = tables.text(0);
        foreignTables =
            foreignTables || std::none_of(std::begin(kOurTables), std::end(kOurTables),
                                          [name](const char *ours) { return name == ours; });
    }
    if (foreignTables)
        return QStringLiteral("is another program's database, which Solvano never writes");
    if (version != 0)
        return QStringLiteral("is of schema version %1 without Solvano's mark, which this "
                              "Solvano does not know")
            .arg(version);
    // An unmarked file of version 0 that is empty, or has only tables named like ours, is
    // accepted.
    return {};
}

} // namespace historystore

// The first publication after the day is found and the one before it returned: with publications
// on days 10, 11 and 14, day 13 gives 11. This needs the ascending order in which read() fills the
// list.
std::optional<QDate> HistorySnapshot::publicationOnOrBefore(QDate day) const {
    const qint32 jd = julian(day);
    auto it = std::upper_bound(publications_.begin(), publications_.end(), jd);
    if (it == publications_.begin())
        return std::nullopt;
    return dayOf(*std::prev(it));
}

// A day is held when a span contains it, or when only closed days separate it from the last span
// before it. With a span ending on Friday, Sunday is held, but Monday is not if it is a working
// day.
bool HistorySnapshot::holds(QDate day) const {
    const qint32 jd = julian(day);
    qint32 lastBefore = 0;
    for (const Span &span : spans_) {
        if (span.first <= jd && jd <= span.last)
            return true;
        if (span.last < jd)
            lastBefore = std::max(lastBefore, span.last);
    }
    // 0 stands for no span before the day. The limit also keeps the loop below to at most seven
    // steps.
    if (lastBefore == 0 || jd - lastBefore > kLongestClosure)
        return false;
    for (qint32 d = lastBefore + 1; d <= jd; ++d) {
        if (isTargetWorkingDay(dayOf(d)))
            return false;
    }
    return true;
}

// Follows the spans on from the one containing the given day, and returns the last day reached
// without a working day missing. The date is invalid when no span contains that day, which
// historyGap() takes as not holding the whole history.
QDate HistorySnapshot::coveredThrough(QDate from) const {
    const qint32 start = julian(from);
    std::optional<qint32> through;
    for (const Span &span : spans_) { // oldest first, merged where they meet
        if (!through) {
            if (span.first <= start && start <= span.last)
                through = span.last;
            continue;
        }
        // After a span ending on Friday, a span from Monday joins on, while one from Tuesday
        // leaves a working Monday uncovered and ends the search.
        qint32 nextWorking = *through + 1;
        while (!isTargetWorkingDay(dayOf(nextWorking)))
            ++nextWorking;
        if (span.first > nextWorking)
            break;
        // The maximum keeps a span lying inside an earlier one from pulling the end back.
        through = std::max(*through, span.last);
    }
    return through ? dayOf(*through) : QDate();
}

// Null both for a code that was not asked for and for one without a readable rate in the range.
// The pointer leads into this snapshot and must not outlive it.
const HistorySeries *HistorySnapshot::series(const QString &code) const {
    const auto found = series_.constFind(code);
    return found == series_.cend() ? nullptr : &*found;
}

// Separates a row that was there but refused from a day without a row; rate() returns null for
// both.
bool HistorySnapshot::isUnreadable(const QString &code, QDate day) const {
    return std::any_of(
        unreadable_.begin(), unreadable_.end(),
        [&](const HistoryUnreadableRate &bad) { return bad.day == day && bad.code == code; });
}

// Finds the exact day only, with no step back to an earlier publication. The position in the
// sorted days is also the position in the rates, so the two lists must keep equal length and
// order.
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

// Only names the place; neither the folder nor the file is created here.
QString HistoryStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/solvano/rates.sqlite");
}

HistoryStore::HistoryStore(QString path) : HistoryStore(std::move(path), kStoreBusyTimeout) {}

// Nothing is opened yet: the first snapshot() that finds a file makes the reader.
HistoryStore::HistoryStore(QString path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {}

HistoryStore::~HistoryStore() = default;

// A read connection and its statements, kept between snapshots: a warm
// store answers a day in microseconds. Each snapshot is one read
// transaction, so it sees another program's import whole or not at all.
// A WAL database needs its -shm, which a reader creates when it is absent;
// where the folder cannot be written and no -wal holds frames, the file is
// read as immutable instead (SQLite's way for a read-only WAL database),
// which nobody can write meanwhile: no writer can make its -wal either.
struct HistoryStore::Reader {
    Reader(const QString &path, std::chrono::milliseconds busyTimeout)
        : db(open(path, busyTimeout, Database::Mode::ReadOnly)) {
        // The check is the first query on the connection, so a WAL database whose -shm cannot be
        // made shows itself here and not in the middle of a snapshot.
        try {
            check(path);
        } catch (const SqliteError &error) {
            // Frames in the -wal would be silently missed in immutable mode, so the error is
            // passed on rather than answered with older rates.
            if (!(error.isReadOnly() || error.isCantOpen()) || walHoldsFrames(path))
                throw;
            db = open(path, busyTimeout, Database::Mode::Immutable);
            immutable = true;
            check(path);
        }
    }
    static std::unique_ptr<Database> open(const QString &path, std::chrono::milliseconds timeout,
                                          Database::Mode mode) {
        auto db = std::make_unique<Database>(path, mode);
        db->setBusyTimeout(int(timeout.count()));
        return db;
    }
    // Reads the header: refuses another program's database or an unknown
    // schema before any table is read.
    void check(const QString &path) const {
        if (const QString why = notOurs(*db); !why.isEmpty())
            throw refusal(path, why);
    }

    // Declared before the statements and so destroyed after them: they are gone before the
    // connection they were prepared on. The constructor may replace it only because no statement
    // exists yet.
    std::unique_ptr<Database> db;
    // Tells snapshot() to drop this reader after use instead of keeping it.
    bool immutable = false;
    std::unique_ptr<Statement> before;
    std::unique_ptr<Statement> days;
    std::unique_ptr<Statement> spans;
    std::unique_ptr<Statement> codes;
    std::unique_ptr<Statement> rates;

    // False while the file has no tables yet (another program begins it).
    bool prepare() {
        // The rates statement is prepared last, so its presence means that all five are ready.
        if (rates)
            return true;
        if (!hasTables(*db))
            return false;
        // An aggregate gives one row even when no day matches, with NULL in it; read() therefore
        // tests for NULL as well as for a row.
        before =
            std::make_unique<Statement>(*db, "SELECT max(day) FROM publication WHERE day <= ?1");
        days = std::make_unique<Statement>(
            *db, "SELECT day FROM publication WHERE day BETWEEN ?1 AND ?2 ORDER BY day");
        spans = std::make_unique<Statement>(*db, "SELECT first, last FROM span ORDER BY first");
        codes = std::make_unique<Statement>(*db, "SELECT code FROM currency ORDER BY code");
        // For an unknown code the inner query yields NULL, which equals nothing, so the result is
        // simply empty.
        rates = std::make_unique<Statement>(*db, "SELECT day, text FROM rate WHERE currency = "
                                                 "(SELECT id FROM currency WHERE code = ?1) "
                                                 "AND day BETWEEN ?2 AND ?3 ORDER BY day");
        return true;
    }
};

// The next snapshot() opens the file afresh and prepares its statements again.
void HistoryStore::dropReader() const {
    reader_.reset();
}

namespace {

// As an import checks it: three letters A to Z.
bool isCode(std::string_view code) {
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// As an import checks it: a plain decimal within the bounds, at most 16
// characters, kept without blanks. Whatever else a row holds (a planted
// negative, a zero, text, NaN, an endless number) is no rate.
bool isRateText(std::string_view text) {
    // The length limit also protects the copy in read(), which puts the text into a fixed array.
    if (text.empty() || text.size() > std::size_t(kLongestRate) || text.front() == ' ' ||
        text.back() == ' ')
        return false;
    return judgeRate(QLatin1StringView(text.data(), qsizetype(text.size())), QLatin1Char('.')) ==
           RateVerdict::Plausible;
}

} // namespace

// Needs a prepared reader and an open transaction, both provided by snapshot(). If a step throws,
// statements stay unreset, which is harmless only because snapshot() then drops the reader.
void HistoryStore::read(HistorySnapshot &snapshot, const QStringList &codes, QDate from,
                        QDate to) const {
    Reader &r = *reader_;
    qint32 start = julian(from);
    // Widens the range back to the publication in force on the first day: asked from a Sunday,
    // with the last publication on Friday, it begins at Friday. Without this,
    // publicationOnOrBefore() would find nothing for that Sunday.
    if (r.before->bind(1, julian(from)).step() && !r.before->isNull(0))
        start = qint32(r.before->integer(0));
    // Only one row was fetched, so the statement is still active; left so, it could not be bound
    // again and would hold the read transaction open past the COMMIT.
    r.before->reset();
    r.days->bind(1, start).bind(2, julian(to));
    while (r.days->step())
        snapshot.publications_.push_back(qint32(r.days->integer(0)));
    r.days->reset();
    // Spans are read whole, whatever the range, in the ascending order coveredThrough() relies on.
    while (r.spans->step())
        snapshot.spans_.push_back({qint32(r.spans->integer(0)), qint32(r.spans->integer(1))});
    r.spans->reset();
    // Lists every well-formed code in the store, not only those asked for; a malformed one is
    // passed over.
    while (r.codes->step()) {
        const std::string_view code = r.codes->text(0);
        if (isCode(code))
            snapshot.codes_ << QString::fromLatin1(code.data(), qsizetype(code.size()));
    }
    r.codes->reset();
    for (const QString &code : codes) {
        if (snapshot.series_.contains(code))
            continue;
        HistorySeries series;
        r.rates->bind(1, code).bind(2, start).bind(3, julian(to));
        while (r.rates->step()) {
            const std::string_view text = r.rates->text(1);
            const qint32 day = qint32(r.rates->integer(0));
            // One bad row does not fail the read: it is noted for isUnreadable() and left out of
            // the series.
            if (!isRateText(text)) {
                snapshot.unreadable_.push_back({code, dayOf(day)});
                continue;
            }
            HistoryRateText rate;
            // The digits get no terminator, so the length alone says how many of them count.
            rate.length = std::uint8_t(text.size());
            std::copy_n(text.begin(), rate.length, rate.digits.begin());
            series.days.push_back(day);
            series.rates.push_back(rate);
        }
        r.rates->reset();
        // An empty series is not stored, so series() answers null instead of a series without
        // days.
        if (!series.days.empty())
            snapshot.series_.insert(code, std::move(series));
    }
}

HistorySnapshot HistoryStore::snapshot(const QStringList &codes, QDate from, QDate to) const {
    HistorySnapshot snapshot;
    // Seen without opening anything: a named pipe would hold the reader, a
    // symbolic link would lead to a file that is not ours.
    int error = 0;
    const FileKind kind = fileKind(path_, &error);
    // Looked at on every call, even with a reader at hand: an open connection would go on
    // answering from a file since deleted. A missing store is no error, and its snapshot is empty
    // and names no path.
    if (kind == FileKind::Absent) {
        reader_.reset();
        return snapshot;
    }
    if (kind == FileKind::Unknown) {
        reader_.reset();
        throw HistoryStoreError(
            QStringLiteral("The rates database %1 cannot be read: %2")
                .arg(shownPath(path_), QString::fromLocal8Bit(std::strerror(error))));
    }
    if (const QString why = notAFile(path_); !why.isEmpty()) {
        reader_.reset();
        throw refusal(path_, why);
    }
    snapshot.storePath_ = path_;
    try {
        if (!reader_)
            reader_ = std::make_unique<Reader>(path_, busyTimeout_);
        if (!reader_->prepare()) {
            // An ordinary reader is kept and looks for the tables again next time; an immutable
            // one assumes an unchanging file and has to be opened anew.
            if (reader_->immutable)
                reader_.reset();
            return snapshot;
        }
        // All the queries of read() run in this one transaction, so publications, spans and rates
        // belong to the same state of the store.
        reader_->db->execute("BEGIN");
        try {
            read(snapshot, codes, from, to);
        } catch (...) {
            // A failing ROLLBACK is swallowed so that the rethrow below still carries the error
            // that stopped the read.
            try {
                reader_->db->execute("ROLLBACK");
            } catch (const SqliteError &) {
            }
            throw;
        }
        reader_->db->execute("COMMIT");
    } catch (const SqliteError &error) {
        // After a failure the connection may be inside a transaction or a half-read result, so it
        // is not used again.
        reader_.reset();
        throwReadFailure(path_, error);
    } catch (...) {
        // Other exceptions, such as the refusal thrown by check(), already carry their message and
        // pass on unchanged.
        reader_.reset();
        throw;
    }
    // An immutable file is read afresh each time: it may be written once
    // its folder can be.
    if (reader_->immutable)
        reader_.reset();
    return snapshot;
}

} // namespace solvano
