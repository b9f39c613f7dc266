// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/historystore.h"
#include "platform/filesizesignal.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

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

// A size limit (ulimit -f) stands for a full disk: the import fails with a
// message and what was held stays.
TEST_F(HistoryStoreTest, AFailedWriteLosesNothingHeld) {
    // Ignored for this test alone: child processes of later tests inherit it.
    struct sigaction previousSignal {};
    ::sigaction(SIGXFSZ, nullptr, &previousSignal);
    ignoreFileSizeSignal();
    HistoryStore store(path());
    store.import(document(kCodes, kMarch2013));

    std::vector<DayRow> many;
    for (QDate day(2000, 1, 3); many.size() < 3000; day = day.addDays(1))
        many.push_back({day, {"1.1111", "99.99"}});
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit tight = previous;
    tight.rlim_cur = rlim_t(QFileInfo(path()).size() + 4096);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    QString message;
    try {
        store.import(document(kCodes, many));
    } catch (const HistoryStoreError &error) {
        message = error.message();
    }
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
    ::sigaction(SIGXFSZ, &previousSignal, nullptr);

    EXPECT_TRUE(message.startsWith(QStringLiteral("The rates database ")));
    EXPECT_TRUE(message.contains(QStringLiteral("could not be written")));
    const HistorySnapshot held = everything(store);
    EXPECT_EQ(held.publications().size(), 4u);
    EXPECT_FALSE(held.holds(QDate(2000, 1, 3)));
    EXPECT_EQ(rateOn(held, "USD", QDate(2013, 3, 26)), QStringLiteral("1.2856"));
}

} // namespace
