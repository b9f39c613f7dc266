// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/historystore.h"
#include "core/history/sqlitedb.h"
#include "core/pastdays/dayrate.h"
#include "core/pastdays/dayratetext.h"
#include "core/pastdays/pairseries.h"
#include "platform/filesizesignal.h"
#include "support/qt_printers.h"
#include "support/store_holder.h"
#include "support/unblocker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace solvano;

namespace {

HistoryRateText rateText(const char *text) {
    HistoryRateText rate;
    rate.length = std::uint8_t(std::strlen(text));
    std::copy_n(text, rate.length, rate.digits.begin());
    return rate;
}

// Days oldest first; each day's rates by the codes' order, nullptr for none.
struct DayRow {
    QDate day;
    std::vector<const char *> rates;
};

HistoryDocument document(const QStringList &codes, const std::vector<DayRow> &rows) {
    HistoryDocument result;
    result.codes = codes;
    for (const DayRow &row : rows) {
        HistoryDay day{row.day, {}};
        for (std::size_t i = 0; i < row.rates.size(); ++i) {
            if (row.rates[i])
                day.rates.push_back({std::uint16_t(i), rateText(row.rates[i])});
        }
        result.days.push_back(day);
    }
    return result;
}

QString rateOn(const HistorySnapshot &snapshot, const char *code, QDate day) {
    const HistoryRateText *rate = snapshot.rate(QString::fromLatin1(code), day);
    if (!rate)
        return QStringLiteral("none");
    return QString::fromLatin1(rate->view().data(), qsizetype(rate->view().size()));
}

class HistoryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString path() const { return folder_.filePath(QStringLiteral("solvano/rates.sqlite")); }
    HistorySnapshot everything(HistoryStore &store) const {
        return store.snapshot({QStringLiteral("USD"), QStringLiteral("ISK")}, QDate(1999, 1, 1),
                              QDate(2030, 1, 1));
    }

    QTemporaryDir folder_;
};

// A week of 2013: Thursday 21 and Friday 22 March, then Monday 25 and
// Tuesday 26; no Icelandic crown on the Monday.
const std::vector<DayRow> kMarch2013 = {
    {QDate(2013, 3, 21), {"1.2928", "160.01"}},
    {QDate(2013, 3, 22), {"1.2948", "159.99"}},
    {QDate(2013, 3, 25), {"1.2940", nullptr}},
    {QDate(2013, 3, 26), {"1.2856", "158.44"}},
};
const QStringList kCodes = {QStringLiteral("USD"), QStringLiteral("ISK")};

TEST_F(HistoryStoreTest, AnAbsentFileHoldsNothingAndIsNotCreated) {
    HistoryStore store(path());
    EXPECT_TRUE(everything(store).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(HistoryStoreTest, ImportedDaysAnswerByDayAndSpan) {
    HistoryStore store(path());
    const HistoryImport imported = store.import(document(kCodes, kMarch2013));
    EXPECT_EQ(imported.daysAdded, 4);
    EXPECT_EQ(imported.ratesAdded, 7);
    EXPECT_TRUE(imported.setAsidePath.isEmpty());

    const HistorySnapshot held = everything(store);
    struct Case {
        QDate day;
        bool holds;
        QDate publication; // invalid: none
    };
    const Case cases[] = {
        {QDate(2013, 3, 20), false, {}},                 // before the span
        {QDate(2013, 3, 22), true, QDate(2013, 3, 22)},  // a publication
        {QDate(2013, 3, 23), true, QDate(2013, 3, 22)},  // Saturday takes Friday
        {QDate(2013, 3, 26), true, QDate(2013, 3, 26)},  // the last day held
        {QDate(2013, 3, 27), false, QDate(2013, 3, 26)}, // a working day nobody brought
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(held.holds(c.day), c.holds);
        EXPECT_EQ(held.publicationOnOrBefore(c.day).value_or(QDate()), c.publication);
    }
    EXPECT_EQ(rateOn(held, "USD", QDate(2013, 3, 22)), QStringLiteral("1.2948"));
    EXPECT_EQ(rateOn(held, "ISK", QDate(2013, 3, 25)), QStringLiteral("none"));
    EXPECT_EQ(held.codes(), QStringList({QStringLiteral("ISK"), QStringLiteral("USD")}));
}

TEST_F(HistoryStoreTest, ADayHeldAgainIsReplacedRateByRateAndSpansJoin) {
    HistoryStore store(path());
    store.import(document(kCodes, {kMarch2013[0], kMarch2013[1]}));
    // A later document: Friday again with another dollar and no crown, and
    // the next week.
    const HistoryImport again =
        store.import(document(kCodes, {{QDate(2013, 3, 22), {"1.3000", nullptr}}, kMarch2013[2]}));
    EXPECT_EQ(again.daysAdded, 1);
    EXPECT_EQ(again.ratesAdded, 1);
    EXPECT_EQ(again.ratesChanged, 1);

    const HistorySnapshot held = everything(store);
    EXPECT_EQ(rateOn(held, "USD", QDate(2013, 3, 22)), QStringLiteral("1.3000"));
    EXPECT_EQ(rateOn(held, "ISK", QDate(2013, 3, 22)), QStringLiteral("159.99"));
    EXPECT_TRUE(held.holds(QDate(2013, 3, 24)));
    EXPECT_TRUE(held.holds(QDate(2013, 3, 25)));
}

TEST_F(HistoryStoreTest, ASnapshotOfOneDayHasThePublicationBeforeIt) {
    HistoryStore store(path());
    store.import(document(kCodes, kMarch2013));
    const HistorySnapshot sunday =
        store.snapshot({QStringLiteral("USD")}, QDate(2013, 3, 24), QDate(2013, 3, 24));
    EXPECT_EQ(sunday.publicationOnOrBefore(QDate(2013, 3, 24)).value_or(QDate()),
              QDate(2013, 3, 22));
    EXPECT_EQ(rateOn(sunday, "USD", QDate(2013, 3, 22)), QStringLiteral("1.2948"));
    EXPECT_EQ(sunday.series(QStringLiteral("USD"))->days.size(), 1u);
}

TEST_F(HistoryStoreTest, ADamagedFileIsSetAsideWithItsCompanionsAndANewOneBegun) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    for (const char *suffix : {"", "-wal", "-shm"}) {
        QFile file(path() + QLatin1String(suffix));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no database, it only has its name\n");
    }
    HistoryStore store(path());
    EXPECT_THROW(everything(store), HistoryStoreError);

    const HistoryImport imported = store.import(document(kCodes, kMarch2013));
    ASSERT_FALSE(imported.setAsidePath.isEmpty());
    EXPECT_TRUE(imported.setAsidePath.startsWith(path() + QStringLiteral(".broken-")));
    QFile aside(imported.setAsidePath);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_TRUE(aside.readAll().startsWith("this is no database"));
    EXPECT_TRUE(QFileInfo::exists(imported.setAsidePath + QStringLiteral("-wal")));
    EXPECT_EQ(rateOn(everything(store), "USD", QDate(2013, 3, 21)), QStringLiteral("1.2928"));
}

// Runs `import` with the file-size limit at `limit` bytes (ulimit -f), which
// stands for a full disk; the message of its failure, empty when it did not
// fail.
QString importUnderSizeLimit(HistoryStore &store, const HistoryDocument &days, rlim_t limit) {
    // Ignored for this call alone: child processes of later tests inherit it.
    struct sigaction previousSignal {};
    ::sigaction(SIGXFSZ, nullptr, &previousSignal);
    ignoreFileSizeSignal();
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tight = previous;
    tight.rlim_cur = limit;
    QString message;
    if (setrlimit(RLIMIT_FSIZE, &tight) == 0) {
        try {
            store.import(days);
        } catch (const HistoryStoreError &error) {
            message = error.message();
        }
        setrlimit(RLIMIT_FSIZE, &previous);
    }
    ::sigaction(SIGXFSZ, &previousSignal, nullptr);
    return message;
}

HistoryDocument manyDays() {
    std::vector<DayRow> many;
    for (QDate day(2000, 1, 3); many.size() < 3000; day = day.addDays(1))
        many.push_back({day, {"1.1111", "99.99"}});
    return document(kCodes, many);
}

qint64 sizeOf(const QString &path) {
    return QFileInfo::exists(path) ? QFileInfo(path).size() : 0;
}

// A size limit (ulimit -f) stands for a full disk: the import fails with a
// message naming the limit, what was held stays, and the -wal is no larger
// than before.
TEST_F(HistoryStoreTest, AFailedWriteLosesNothingHeld) {
    HistoryStore store(path());
    store.import(document(kCodes, kMarch2013));
    const qint64 walBefore = sizeOf(path() + QStringLiteral("-wal"));

    const QString message =
        importUnderSizeLimit(store, manyDays(), rlim_t(QFileInfo(path()).size() + 4096));

    EXPECT_TRUE(message.startsWith(QStringLiteral("The rates database ")));
    EXPECT_TRUE(message.contains(QStringLiteral("could not be written")));
    EXPECT_TRUE(message.contains(QStringLiteral("file-size limit"))) << message.toStdString();
    EXPECT_LE(sizeOf(path() + QStringLiteral("-wal")), walBefore);
    const HistorySnapshot held = everything(store);
    EXPECT_EQ(held.publications().size(), 4u);
    EXPECT_FALSE(held.holds(QDate(2000, 1, 3)));
    EXPECT_EQ(rateOn(held, "USD", QDate(2013, 3, 26)), QStringLiteral("1.2856"));
}

// Where there was no store, a failed import leaves none, nor a -wal or -shm.
TEST_F(HistoryStoreTest, AFailedImportLeavesNoFileWhereThereWasNone) {
    HistoryStore store(path());
    const QString message = importUnderSizeLimit(store, manyDays(), 64 * 1024);
    EXPECT_TRUE(message.contains(QStringLiteral("file-size limit"))) << message.toStdString();
    for (const char *suffix : {"", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(path() + QLatin1String(suffix))) << suffix;
    EXPECT_TRUE(everything(store).isEmpty());

    // A cancelled import alike.
    EXPECT_THROW(store.import(document(kCodes, kMarch2013), [](qsizetype) { return false; }),
                 ImportCancelled);
    EXPECT_FALSE(QFileInfo::exists(path()));
}

QByteArray contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QString readFailure(HistoryStore &store) {
    try {
        store.snapshot({QStringLiteral("USD")}, QDate(2013, 3, 1), QDate(2013, 4, 1));
    } catch (const HistoryStoreError &error) {
        return error.message();
    }
    return {};
}

qint64 pragma(const QString &path, const char *sql) {
    sqlite::Database db(path, sqlite::Database::Mode::ReadOnly);
    sqlite::Statement query(db, sql);
    return query.step() ? query.integer(0) : -1;
}

void plant(const QString &path, const char *sql) {
    sqlite::Database db(path, sqlite::Database::Mode::ReadWrite);
    db.execute(sql);
}

// A named pipe at the store's place would hold whoever opens it until a
// writer came: it is refused unopened, then set aside by an import.
TEST_F(HistoryStoreTest, ANamedPipeIsNeverOpened) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    const QByteArray pipe = QFile::encodeName(path());
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // Were the pipe opened, this writer would come after two seconds to let
    // the open return, and the test fail.
    const test::Unblocker unblocker(
        [pipe] {
            const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        },
        std::chrono::seconds(2));
    HistoryStore store(path());
    EXPECT_EQ(readFailure(store), QStringLiteral("The store of past rates %1 is a named pipe, not "
                                                 "a file; \"solvano update --history\" sets it "
                                                 "aside and begins a new one")
                                      .arg(path()));
    const HistoryImport imported = store.import(document(kCodes, kMarch2013));
    EXPECT_FALSE(unblocker.fired());
    EXPECT_EQ(imported.setAsideReason, QStringLiteral("is a named pipe, not a file"));
    struct stat aside {};
    ASSERT_EQ(::lstat(QFile::encodeName(imported.setAsidePath).constData(), &aside), 0);
    EXPECT_TRUE(S_ISFIFO(aside.st_mode));
    EXPECT_EQ(rateOn(everything(store), "USD", QDate(2013, 3, 22)), QStringLiteral("1.2948"));
}

// A link to another program's database is never followed: the link is
// refused, then set aside, and the database's bytes stay as they were.
TEST_F(HistoryStoreTest, ASymbolicLinkIsNeverFollowed) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    const QString other = folder_.filePath(QStringLiteral("other.sqlite"));
    {
        sqlite::Database db(other, sqlite::Database::Mode::Create);
        db.execute("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me')");
    }
    const QByteArray before = contentsOf(other);
    ASSERT_TRUE(QFile::link(other, path()));

    HistoryStore store(path());
    EXPECT_TRUE(readFailure(store).contains(
        QStringLiteral("is a symbolic link, which Solvano never follows")));
    const HistoryImport imported = store.import(document(kCodes, kMarch2013));
    EXPECT_EQ(imported.setAsideReason,
              QStringLiteral("is a symbolic link, which Solvano never follows"));
    EXPECT_TRUE(QFileInfo(imported.setAsidePath).isSymLink());
    EXPECT_EQ(contentsOf(other), before);
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(rateOn(everything(store), "USD", QDate(2013, 3, 22)), QStringLiteral("1.2948"));

    // A link to an empty file leaves it empty; a -wal that is a link is
    // refused as the store would be.
    const QString empty = folder_.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    const QString second = folder_.filePath(QStringLiteral("second/rates.sqlite"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(second).absolutePath()));
    ASSERT_TRUE(QFile::link(empty, second));
    HistoryStore(second).import(document(kCodes, kMarch2013));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    ASSERT_TRUE(QFile::link(empty, second + QStringLiteral("-wal")));
    HistoryStore secondStore(second);
    EXPECT_TRUE(
        readFailure(secondStore).contains(QStringLiteral("has a -wal that is a symbolic link")));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

// Only the store's own name may not be a link: a folder reached through one
// (a home on another disk) holds the store as any folder does.
TEST_F(HistoryStoreTest, AFolderReachedThroughALinkIsFollowed) {
    const QString real = folder_.filePath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, folder_.filePath(QStringLiteral("linked"))));
    HistoryStore store(folder_.filePath(QStringLiteral("linked/solvano/rates.sqlite")));
    const HistoryImport imported = store.import(document(kCodes, kMarch2013));
    EXPECT_TRUE(imported.setAsidePath.isEmpty());
    EXPECT_EQ(rateOn(everything(store), "USD", QDate(2013, 3, 22)), QStringLiteral("1.2948"));
    EXPECT_TRUE(QFileInfo(real + QStringLiteral("/solvano/rates.sqlite")).isFile());
}

// A database with another program's mark, or with tables not ours, is
// refused and set aside as it is, byte for byte; one of an unknown schema
// version too.
TEST_F(HistoryStoreTest, AnotherProgramsDatabaseIsNeverWritten) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    {
        sqlite::Database db(path(), sqlite::Database::Mode::Create);
        db.execute("PRAGMA application_id = 305419896; CREATE TABLE rate(x); "
                   "INSERT INTO rate VALUES(1)");
    }
    const QByteArray before = contentsOf(path());
    HistoryStore store(path());
    EXPECT_EQ(readFailure(store),
              QStringLiteral("The store of past rates %1 is another program's database "
                             "(application id 0x12345678), which Solvano never writes; \"solvano "
                             "update --history\" sets it aside and begins a new one")
                  .arg(path()));
    EXPECT_EQ(contentsOf(path()), before);
    const HistoryImport imported = store.import(document(kCodes, kMarch2013));
    EXPECT_TRUE(imported.setAsideReason.startsWith(QStringLiteral("is another program's")));
    EXPECT_EQ(contentsOf(imported.setAsidePath), before);
    EXPECT_EQ(rateOn(everything(store), "USD", QDate(2013, 3, 22)), QStringLiteral("1.2948"));

    const QString unmarked = folder_.filePath(QStringLiteral("unmarked/rates.sqlite"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(unmarked).absolutePath()));
    {
        sqlite::Database db(unmarked, sqlite::Database::Mode::Create);
        db.execute("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me')");
    }
    const QByteArray notes = contentsOf(unmarked);
    HistoryStore unmarkedStore(unmarked);
    EXPECT_TRUE(readFailure(unmarkedStore).contains(QStringLiteral("another program's")));
    const HistoryImport aside = unmarkedStore.import(document(kCodes, kMarch2013));
    EXPECT_EQ(contentsOf(aside.setAsidePath), notes);
}

TEST_F(HistoryStoreTest, AStoreOfAnUnknownSchemaVersionIsSetAsideAndANewOneBegun) {
    HistoryStore store(path());
    store.import(document(kCodes, kMarch2013));
    plant(path(), "PRAGMA user_version = 99");
    EXPECT_TRUE(readFailure(store).contains(
        QStringLiteral("is of schema version 99, which this Solvano does not know")));
    const HistoryImport imported = store.import(document(kCodes, {kMarch2013[0]}));
    EXPECT_TRUE(imported.setAsideReason.contains(QStringLiteral("schema version 99")));
    EXPECT_EQ(pragma(imported.setAsidePath, "PRAGMA user_version"), 99);
    EXPECT_EQ(everything(store).publications().size(), 1u);
    EXPECT_EQ(pragma(path(), "PRAGMA user_version"), 1);
}

// Every store carries our mark and its schema version; one begun before
// they were kept is read as it is and marked by the next import, losing
// nothing.
TEST_F(HistoryStoreTest, AStoreCarriesOurMarkAndSchemaVersion) {
    HistoryStore store(path());
    store.import(document(kCodes, {kMarch2013[0], kMarch2013[1]}));
    EXPECT_EQ(pragma(path(), "PRAGMA application_id"), 0x536F6C76);
    EXPECT_EQ(pragma(path(), "PRAGMA user_version"), 1);

    plant(path(), "PRAGMA application_id = 0; PRAGMA user_version = 0");
    EXPECT_EQ(rateOn(everything(store), "USD", QDate(2013, 3, 22)), QStringLiteral("1.2948"));
    store.import(document(kCodes, {kMarch2013[2]}));
    EXPECT_EQ(pragma(path(), "PRAGMA application_id"), 0x536F6C76);
    EXPECT_EQ(pragma(path(), "PRAGMA user_version"), 1);
    const HistorySnapshot held = everything(store);
    EXPECT_EQ(held.publications().size(), 3u);
    EXPECT_EQ(rateOn(held, "USD", QDate(2013, 3, 21)), QStringLiteral("1.2928"));
}

// A read or an import waits for another program's lock at most its busy
// timeout, then says the store is busy: the window's thread within its
// stall bound, the command line and the search a few seconds.
TEST_F(HistoryStoreTest, AStoreHeldByAnotherProgramIsBusyWithinTheTimeout) {
    EXPECT_LE(kWindowStoreBusyTimeout.count(), 40);
    EXPECT_LE(kStoreBusyTimeout.count(), 5000);
    HistoryStore(path()).import(document(kCodes, kMarch2013));
    const QString busy = QStringLiteral("The store of past rates %1 is busy: another program holds "
                                        "it; try again in a moment")
                             .arg(path());
    {
        const test::StoreHolder holder(path());
        ASSERT_TRUE(holder.holding());
        HistoryStore window(path(), kWindowStoreBusyTimeout);
        QElapsedTimer clock;
        clock.start();
        QString message;
        try {
            everything(window);
        } catch (const HistoryStoreBusy &error) {
            message = error.message();
        }
        const qint64 windowWait = clock.elapsed();
        EXPECT_EQ(message, busy);
        // It waited for the lock rather than failing at once; how briefly is
        // the timeout's matter, measured where speed is.
        EXPECT_GE(windowWait, kWindowStoreBusyTimeout.count() / 2);

        HistoryStore command(path(), std::chrono::milliseconds(400));
        clock.restart();
        message.clear();
        try {
            command.import(document(kCodes, {{QDate(2013, 3, 27), {"1.2800", "158.00"}}}));
        } catch (const HistoryStoreBusy &error) {
            message = error.message();
        }
        const qint64 commandWait = clock.elapsed();
        EXPECT_EQ(message, busy);
        EXPECT_GE(commandWait, 300);
    }
    // Once the other program is gone, everything held answers.
    HistoryStore window(path(), kWindowStoreBusyTimeout);
    const HistorySnapshot held = everything(window);
    EXPECT_EQ(held.publications().size(), 4u);
    EXPECT_EQ(rateOn(held, "USD", QDate(2013, 3, 22)), QStringLiteral("1.2948"));
}

const QDate kToday(2026, 4, 15);

// More than a week of working days without a publication is a hole, even
// inside one document: a day there is not held, never carried over, and the
// chart's line parts there. The ECB's own closures and a week's silence are
// no hole.
TEST_F(HistoryStoreTest, AHoleInADocumentStaysAHole) {
    std::vector<DayRow> rows;
    for (QDate day(2013, 3, 18); day <= QDate(2013, 3, 22); day = day.addDays(1))
        rows.push_back({day, {"1.2900", "160.00"}});
    // Easter 2013 fell on 31 March: eight working days pass unpublished.
    for (QDate day(2013, 4, 8); day <= QDate(2013, 4, 12); day = day.addDays(1))
        rows.push_back({day, {"1.3000", "165.00"}});
    HistoryStore store(path());
    store.import(document(kCodes, rows));

    const HistorySnapshot held = everything(store);
    EXPECT_TRUE(held.holds(QDate(2013, 3, 24)));  // the Sunday after a Friday held
    EXPECT_FALSE(held.holds(QDate(2013, 3, 25))); // the hole's first working day
    EXPECT_FALSE(held.holds(QDate(2013, 4, 3)));
    EXPECT_TRUE(held.holds(QDate(2013, 4, 8)));
    EXPECT_EQ(held.coveredThrough(QDate(2013, 3, 18)), QDate(2013, 3, 22));
    const DayRateResult inside = rateOnDay(QStringLiteral("USD"), QDate(2013, 4, 3), held, kToday);
    ASSERT_TRUE(std::holds_alternative<NoDayRate>(inside));
    EXPECT_EQ(std::get<NoDayRate>(inside).reason, NoDayRate::Reason::NotHeld);
    const PairSeries line = pairSeries(QStringLiteral("USD"), QStringLiteral("EUR"),
                                       QDate(2013, 3, 1), QDate(2013, 4, 30), held, kToday);
    EXPECT_EQ(line.points.size(), 10u);
    EXPECT_EQ(line.runStarts, (std::vector<std::size_t>{0, 5}));

    // 31 December 1999 and 2001 the ECB published nothing; 4 to 8 March
    // 2013, one week of working days, is the longest silence that is no hole.
    const QString other = folder_.filePath(QStringLiteral("closures/rates.sqlite"));
    HistoryStore closures(other);
    closures.import(document(kCodes, {{QDate(1999, 12, 30), {"1.0046", nullptr}},
                                      {QDate(2000, 1, 3), {"1.0090", nullptr}},
                                      {QDate(2001, 12, 28), {"0.8813", nullptr}},
                                      {QDate(2002, 1, 2), {"0.9038", nullptr}},
                                      {QDate(2013, 3, 1), {"1.3000", nullptr}},
                                      {QDate(2013, 3, 11), {"1.3050", nullptr}}}));
    const HistorySnapshot days = everything(closures);
    EXPECT_TRUE(days.holds(QDate(1999, 12, 31)));
    EXPECT_TRUE(days.holds(QDate(2001, 12, 31)));
    EXPECT_TRUE(days.holds(QDate(2013, 3, 6)));
    EXPECT_FALSE(days.holds(QDate(2001, 6, 1)));
}

// A row planted or spoilt in the store is checked as an import checks a
// rate: one that fails is no rate for that currency and day, named with the
// store, and every other row still answers.
TEST_F(HistoryStoreTest, ARowThatFailsTheImportsChecksIsNoRateAndIsNamed) {
    std::vector<DayRow> rows;
    for (QDate day(2013, 3, 11); day <= QDate(2013, 3, 22); day = day.addDays(1)) {
        if (day.dayOfWeek() <= 5)
            rows.push_back({day, {"1.2900", "160.00"}});
    }
    HistoryStore store(path());
    store.import(document(kCodes, rows));
    struct Planted {
        const char *code;
        QDate day;
        const char *value; // SQL
    };
    const Planted planted[] = {
        {"USD", QDate(2013, 3, 11), "'-1.2948'"},
        {"USD", QDate(2013, 3, 12), "'99999999999'"},
        {"USD", QDate(2013, 3, 13), "'0'"},
        {"USD", QDate(2013, 3, 14), "'abc'"},
        {"USD", QDate(2013, 3, 15), "''"},
        {"USD", QDate(2013, 3, 18), "'NaN'"},
        {"USD", QDate(2013, 3, 19), "'1.23456789012345678'"},
        {"USD", QDate(2013, 3, 20), "' 1.29'"},
        {"ISK", QDate(2013, 3, 21), "1e999"},
        {"ISK", QDate(2013, 3, 22), "x'00ff'"},
    };
    for (const Planted &row : planted)
        plant(path(), QStringLiteral("UPDATE rate SET text = %1 WHERE day = %2 AND currency = "
                                     "(SELECT id FROM currency WHERE code = '%3')")
                          .arg(QLatin1String(row.value))
                          .arg(row.day.toJulianDay())
                          .arg(QLatin1String(row.code))
                          .toUtf8()
                          .constData());

    const HistorySnapshot held = everything(store);
    EXPECT_EQ(held.unreadableRates().size(), std::size(planted));
    for (const Planted &row : planted) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(rateOn(held, row.code, row.day), QStringLiteral("none"));
        EXPECT_TRUE(held.isUnreadable(QLatin1String(row.code), row.day));
    }
    EXPECT_EQ(rateOn(held, "USD", QDate(2013, 3, 21)), QStringLiteral("1.2900"));
    EXPECT_EQ(rateOn(held, "USD", QDate(2013, 3, 22)), QStringLiteral("1.2900"));
    EXPECT_EQ(rateOn(held, "ISK", QDate(2013, 3, 11)), QStringLiteral("160.00"));
    EXPECT_FALSE(held.isUnreadable(QStringLiteral("ISK"), QDate(2013, 3, 11)));

    // Saturday takes Friday's row, which is no rate: said in one sentence.
    const DayRateResult saturday =
        rateOnDay(QStringLiteral("ISK"), QDate(2013, 3, 23), held, kToday);
    ASSERT_TRUE(std::holds_alternative<NoDayRate>(saturday));
    EXPECT_EQ(noRateText(std::get<NoDayRate>(saturday), Language::English, DayStyle::Iso),
              QStringLiteral("The store of past rates %1 holds an unreadable rate for Icelandic "
                             "krónur (ISK) on 2013-03-22.")
                  .arg(path()));
    const PairSeries line = pairSeries(QStringLiteral("USD"), QStringLiteral("EUR"),
                                       QDate(2013, 3, 11), QDate(2013, 3, 22), held, kToday);
    EXPECT_EQ(line.points.size(), 2u);
}

// A store in a folder this user cannot write, its -shm absent, is read all
// the same, and an import says it is read-only. Root may write anywhere, so
// as root the reading runs in a child process as nobody.
TEST_F(HistoryStoreTest, AStoreInAFolderThatCannotBeWrittenIsStillRead) {
    HistoryStore(path()).import(document(kCodes, kMarch2013));
    const QByteArray folder = QFile::encodeName(QFileInfo(path()).absolutePath());
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    const auto readAndRefuse = [this]() -> int {
        try {
            HistoryStore store(path());
            for (int i = 0; i < 2; ++i) {
                if (rateOn(everything(store), "USD", QDate(2013, 3, 22)) != "1.2948")
                    return 2;
            }
            if (QFileInfo::exists(path() + QStringLiteral("-shm")))
                return 3;
            try {
                store.import(document(kCodes, {{QDate(2013, 3, 27), {"1.2800", "158.00"}}}));
                return 4;
            } catch (const HistoryStoreError &error) {
                if (!error.message().contains(QStringLiteral("could not be written: it is "
                                                             "read-only")))
                    return 5;
            }
            return 0;
        } catch (...) {
            return 6;
        }
    };
    int status = -1;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder_.path()).constData(), 0755), 0);
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? readAndRefuse() : 10);
        int wait = 0;
        if (child > 0 && ::waitpid(child, &wait, 0) == child && WIFEXITED(wait))
            status = WEXITSTATUS(wait);
    } else {
        status = readAndRefuse();
    }
    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(status, 0);
}

} // namespace
