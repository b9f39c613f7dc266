// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/historystore.h"

#include "core/ecbcalendar.h"
#include "core/historystoreparts.h"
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
using namespace historystore;

// The ECB has never been shut for more than a long Easter weekend or the
// days around Christmas; a day further from the last publication held is
// never taken as covered by it.
constexpr int kLongestClosure = 7;

// Damage has its own wording because an import can mend it by setting the file aside; other
// failures carry only SQLite's message.
QString readFailure(const QString &path, const SqliteError &error) {
    if (error.isDamage())
        return QStringLiteral("The rates database %1 is damaged (%2); \"solvano update --history\" "
                              "sets it aside and begins a new one")
            .arg(QDir::toNativeSeparators(path), error.message());
    return QStringLiteral("The rates database %1 cannot be read: %2")
        .arg(QDir::toNativeSeparators(path), error.message());
}

} // namespace

// upper_bound finds the first publication after the day, so the one before it is the answer: for a
// Sunday, with Friday's and Monday's held, Friday. Needs publications_ in ascending order, as
// read() fills it.
std::optional<QDate> HistorySnapshot::publicationOnOrBefore(QDate day) const {
    const qint32 jd = julian(day);
    auto it = std::upper_bound(publications_.begin(), publications_.end(), jd);
    if (it == publications_.begin())
        return std::nullopt;
    return dayOf(*std::prev(it));
}

// A day is held inside a span, or after one when only closed days lie between. With a span ending
// on a Friday, the Sunday after is held, but an ordinary Monday is not, as its rates may be still
// to come.
bool HistorySnapshot::holds(QDate day) const {
    const qint32 jd = julian(day);
    // 0 stands for no span ending before the day.
    qint32 lastBefore = 0;
    for (const Span &span : spans_) {
        if (span.first <= jd && jd <= span.last)
            return true;
        if (span.last < jd)
            lastBefore = std::max(lastBefore, span.last);
    }
    // Also bounds the loop below to seven days.
    if (lastBefore == 0 || jd - lastBefore > kLongestClosure)
        return false;
    for (qint32 d = lastBefore + 1; d <= jd; ++d) {
        if (isTargetWorkingDay(dayOf(d)))
            return false;
    }
    return true;
}

// Starts from the span that contains the day and goes on through later spans as long as no working
// day is missing between them. Gives a null date when no span contains the day, even if holds()
// accepts it as a closed day after one.
QDate HistorySnapshot::coveredThrough(QDate from) const {
    const qint32 start = julian(from);
    std::optional<qint32> through;
    for (const Span &span : spans_) { // oldest first, merged where they meet
        if (!through) {
            if (span.first <= start && start <= span.last)
                through = span.last;
            continue;
        }
        // After a span ending on Friday the next working day is normally Monday: a span beginning
        // on Monday or earlier continues the cover, one beginning on Tuesday leaves Monday missing
        // and ends it.
        qint32 nextWorking = *through + 1;
        while (!isTargetWorkingDay(dayOf(nextWorking)))
            ++nextWorking;
        if (span.first > nextWorking)
            break;
        through = std::max(*through, span.last);
    }
    return through ? dayOf(*through) : QDate();
}

// The pointer leads into this snapshot and must not outlive it. A code without a rate in the range
// read has no entry, so it gives null like an unknown one.
const HistorySeries *HistorySnapshot::series(const QString &code) const {
    const auto found = series_.constFind(code);
    return found == series_.cend() ? nullptr : &*found;
}

// Matches the exact day only; for a closed day, publicationOnOrBefore() gives the day to ask for.
// The days and rates of a series run in parallel, so the position in one is the index in the
// other.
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

// GenericDataLocation does not depend on the application's name, so programs run by the same user
// agree on the path.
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
    // Declared before the statements: members are destroyed in reverse order, so the statements
    // are finalized before the connection closes.
    Database db;
    std::unique_ptr<Statement> before;
    std::unique_ptr<Statement> days;
    std::unique_ptr<Statement> spans;
    std::unique_ptr<Statement> codes;
    std::unique_ptr<Statement> rates;

    // False while the file has no tables yet (another program begins it).
    bool prepare() {
        // The rates statement is prepared last, so once it is there the others are too.
        if (rates)
            return true;
        if (!hasTables(db))
            return false;
        // max() gives one row even when no day matches, holding NULL; read() checks for that.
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

// The import calls this first, so that no old connection stays on a file it may rename.
void HistoryStore::dropReader() const {
    reader_.reset();
}

// Runs inside the transaction snapshot() began, with the statements prepared. Each is reset after
// use, ready for the next snapshot.
void HistoryStore::read(HistorySnapshot &snapshot, const QStringList &codes, QDate from,
                        QDate to) const {
    Reader &r = *reader_;
    // The range is widened back to the last publication on or before its first day: from a Sunday,
    // it starts at Friday's if that is held. Without this the Sunday would find no rate. With no
    // earlier publication it starts at the day asked for.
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
    // Lists every currency in the store, not just those asked for.
    while (r.codes->step()) {
        const std::string_view code = r.codes->text(0);
        snapshot.codes_ << QString::fromUtf8(code.data(), qsizetype(code.size()));
    }
    r.codes->reset();
    for (const QString &code : codes) {
        // A code asked for twice is read once.
        if (snapshot.series_.contains(code))
            continue;
        HistorySeries series;
        r.rates->bind(1, code).bind(2, start).bind(3, julian(to));
        while (r.rates->step()) {
            const std::string_view text = r.rates->text(1);
            HistoryRateText rate;
            // Text longer than the fixed buffer is cut to fit, so the copy stays inside it.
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

// An absent file or one without tables gives an empty snapshot, not an error. SQLite's failures
// leave as HistoryStoreError.
HistorySnapshot HistoryStore::snapshot(const QStringList &codes, QDate from, QDate to) const {
    HistorySnapshot snapshot;
    if (!QFileInfo::exists(path_)) {
        // A connection kept from before would still be on the removed file.
        reader_.reset();
        return snapshot;
    }
    try {
        if (!reader_)
            reader_ = std::make_unique<Reader>(path_);
        if (!reader_->prepare())
            return snapshot;
        // Without a transaction each SELECT could see a different state, such as new publications
        // beside old spans.
        reader_->db.execute("BEGIN");
        try {
            read(snapshot, codes, from, to);
        } catch (...) {
            // A failing rollback is swallowed so that the first error is the one reported.
            try {
                reader_->db.execute("ROLLBACK");
            } catch (const SqliteError &) {
            }
            throw;
        }
        reader_->db.execute("COMMIT");
    } catch (const SqliteError &error) {
        // The connection may be in a bad state after a failure; the next snapshot opens a new one.
        reader_.reset();
        throw HistoryStoreError(readFailure(path_, error));
    }
    return snapshot;
}

} // namespace solvano
