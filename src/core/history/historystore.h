// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/documents/historydocument.h"
#include "platform/errors.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The ECB's rates by currency and day, kept in an SQLite database beside the
// user's data ($XDG_DATA_HOME/solvano/rates.sqlite). It holds every rate of
// every code a document wrote, each as its newest document wrote it, the
// days the ECB published, and the spans of days the documents covered, so
// that a day nobody brought is told from a day the ECB published nothing.
// Two programs may use it at once. It is never a symbolic link followed, nor
// another program's database written: such a file is refused when read and
// set aside when written.
namespace solvano {

// How long a read or an import waits for a lock another program holds
// before it fails with HistoryStoreBusy: the command line, the search and the
// import on a worker wait a few seconds; the window's thread waits within its
// stall bound of 50 ms.
inline constexpr std::chrono::milliseconds kStoreBusyTimeout{3000};
inline constexpr std::chrono::milliseconds kWindowStoreBusyTimeout{30};

// The store cannot be opened, read or written; the message names the file
// and SQLite's reason.
class HistoryStoreError : public Error {
    using Error::Error;
};

// Another program held the store past the busy timeout ("The store of past
// rates ... is busy ..."); nothing is wrong with it, and a later try may work.
class HistoryStoreBusy : public HistoryStoreError {
    using HistoryStoreError::HistoryStoreError;
};

// A row the store holds that fails the checks of an import (a plain decimal
// from 0.0001 to below 10,000,000, at most 16 characters): no rate.
struct HistoryUnreadableRate {
    QString code;
    QDate day;
};

// The rates of one currency, oldest day first; days as Julian day numbers.
struct HistorySeries {
    std::vector<qint32> days;
    std::vector<HistoryRateText> rates;
};

// What the store held over a range of days when it was read.
class HistorySnapshot {
public:
    // The ECB's newest publication on or before `day`, if the snapshot has it.
    std::optional<QDate> publicationOnOrBefore(QDate day) const;
    // A document covered `day`, or the publication before it was the last
    // one before `day` by the ECB's calendar (a weekend after a Friday held).
    bool holds(QDate day) const;
    // The last day of the documents' spans that cover `from` and every
    // working day after it, by the ECB's calendar, without a break; invalid
    // when none covers `from`. A day brought alone after a gap does not
    // count: the days between are still missing.
    QDate coveredThrough(QDate from) const;
    // The rate of `code` published on `day` exactly.
    const HistoryRateText *rate(const QString &code, QDate day) const;
    // Every code the store holds a rate of.
    const QStringList &codes() const { return codes_; }
    bool isEmpty() const { return publications_.empty(); }
    const std::vector<qint32> &publications() const { return publications_; }
    const HistorySeries *series(const QString &code) const;
    // The store it was read from (empty for a snapshot of nothing).
    const QString &storePath() const { return storePath_; }
    // The store held a row of `code` on `day` that failed the checks of an
    // import: rate() has none there, and every other row still answers.
    bool isUnreadable(const QString &code, QDate day) const;
    const std::vector<HistoryUnreadableRate> &unreadableRates() const { return unreadable_; }

private:
    friend class HistoryStore;
    struct Span {
        qint32 first;
        qint32 last;
    };
    std::vector<qint32> publications_;
    std::vector<Span> spans_;
    QHash<QString, HistorySeries> series_;
    QStringList codes_;
    QString storePath_;
    std::vector<HistoryUnreadableRate> unreadable_;
};

// An import stopped by its progress callback; nothing of it was kept.
class ImportCancelled : public Error {
    using Error::Error;
};

// Told how many of the document's days are written so far; false stops the
// import, which then keeps nothing of the document.
using ImportProgress = std::function<bool(qsizetype daysWritten)>;

struct HistoryImport {
    int daysAdded = 0;       // publication days not held before
    qint64 ratesAdded = 0;   // rates not held before
    qint64 ratesChanged = 0; // rates held before with another text
    // Where a damaged database was set aside before a new one was begun.
    QString setAsidePath;
    // Why, after the store's path: "was damaged", "is a symbolic link, which
    // Solvano never follows", "is another program's database ...".
    QString setAsideReason;
};

class HistoryStore {
public:
    // $XDG_DATA_HOME/solvano/rates.sqlite (~/.local/share when unset).
    static QString defaultPath();

    // Waits kStoreBusyTimeout for another program's lock.
    explicit HistoryStore(QString path = defaultPath());
    // For the window's thread: kWindowStoreBusyTimeout.
    HistoryStore(QString path, std::chrono::milliseconds busyTimeout);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    const QString &path() const { return path_; }
    std::chrono::milliseconds busyTimeout() const { return busyTimeout_; }

    // The publications from the last one on or before `from` up to `to`, the
    // spans, and the series of `codes` over the same days. Creates nothing:
    // without a file the snapshot is empty. A store in a folder this process
    // cannot write is read all the same. A rate row that fails the import's
    // checks is left out and listed (unreadableRates()). Throws
    // HistoryStoreBusy when another program holds the store past the busy
    // timeout, and HistoryStoreError when the file is there but cannot be
    // read, or is not a store of ours (damaged, a symbolic link, a named
    // pipe, another program's database, a schema version unknown: the message
    // says how to begin a new one).
    HistorySnapshot snapshot(const QStringList &codes, QDate from, QDate to) const;

    // Adds the document's days in one transaction: all of them or none. A
    // day held again is replaced rate by rate. The spans recorded are the
    // days the document covers: more than a week of the ECB's working days
    // without a publication is a hole, which ends a span. A file that does
    // not open as a database, fails SQLite's quick check, is of a schema
    // version this program does not know, is another program's database or
    // is no regular file (a symbolic link, a named pipe, a folder) is first
    // set aside, with its -wal and -shm files, as
    // rates.sqlite.broken-<ISO time>, never opened for writing nor deleted,
    // and a new one begun. A store of an older version is first brought to
    // the current one. Throws HistoryStoreBusy (another program holds it
    // past the busy timeout) or HistoryStoreError (a full disk, a file-size
    // limit, a read-only file or folder, each named), leaving what was held
    // as it was, no -wal larger than before and no new file.
    // `progress`, when given, is called every few dozen days and at the end;
    // when it returns false the import is rolled back and ImportCancelled
    // thrown.
    HistoryImport import(const HistoryDocument &document, const ImportProgress &progress = {});

private:
    struct Reader;
    void dropReader() const;
    void read(HistorySnapshot &snapshot, const QStringList &codes, QDate from, QDate to) const;

    QString path_;
    std::chrono::milliseconds busyTimeout_;
    mutable std::unique_ptr<Reader> reader_;
};

} // namespace solvano
