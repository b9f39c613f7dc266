// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/autorefresh_fixture.h"

#include "core/history/historystore.h"
#include "core/updates/rateupdater.h"

#include <QFile>

// Every ECB document that comes in adds its days to the store of past
// rates, whether Ok or the automatic refresh brought it; a store that fails
// keeps the rates and their save and says why in the factor's tooltip.
namespace {

using namespace refresh_test;
using solvano::HistorySnapshot;
using solvano::RateUpdater;

// The store's USD rate of each day from `first` to `last` it holds, as
// "2013-12-30 1.3789".
QStringList heldDollars(solvano::HistoryStore &store, QDate first, QDate last) {
    const HistorySnapshot held = store.snapshot({QStringLiteral("USD")}, first, last);
    QStringList days;
    for (const qint32 julian : held.publications()) {
        const QDate day = QDate::fromJulianDay(julian);
        if (day < first)
            continue;
        const auto *rate = held.rate(QStringLiteral("USD"), day);
        days << day.toString(Qt::ISODate) + ' ' +
                    (rate ? QString::fromLatin1(rate->view().data(), rate->view().size())
                          : QStringLiteral("none"));
    }
    return days;
}

void waitForDays(RateUpdater &updater, QSignalSpy &kept) {
    if (kept.isEmpty() || updater.keepingDays()) {
        ASSERT_TRUE(kept.wait(10000)) << "the document's days were not kept";
    }
}

// Ok with the ECB's address, without the automatic refresh.
class OkKeepsDays : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        solvano::setClockForTesting([] { return frankfurt(16, 12); });
        solvano::RateSources sources = solvano::rateSources();
        sources.ecb = server_.url(path_);
        solvano::setRateSources(sources);
    }

    void pressOkFor(const QByteArray &document) {
        server_.setResponse(path_, HttpResponse::ok(document));
        QSignalSpy kept(ratesWindow->updater, &RateUpdater::daysKept);
        pressRatesOk(server_.url(path_));
        waitForDays(*ratesWindow->updater, kept);
    }

    const QString path_ = QStringLiteral("/eurofxref-daily.xml");
    LocalHttpServer server_;
};

// The daily feed brings one day, the 90-day feed each of its days; what the
// store held before stays.
TEST_F(OkKeepsDays, EveryDayOfTheDocumentIsHeld) {
    pressOkFor(solvano::test::testData("eurofxref-hist-90d-2013.xml"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(heldDollars(historyStore(), QDate(2013, 12, 1), QDate(2013, 12, 31)),
              QStringList({"2013-12-27 1.3814", "2013-12-30 1.3789", "2013-12-31 1.3791"}));

    pressOkFor(sample());
    EXPECT_EQ(rateWindowFields().last(), "15.12.2026");
    EXPECT_EQ(heldDollars(historyStore(), QDate(2026, 12, 15), QDate(2026, 12, 15)),
              QStringList({"2026-12-15 1.1734"}));
    EXPECT_EQ(heldDollars(historyStore(), QDate(2013, 12, 1), QDate(2013, 12, 31)).size(), 3);
    EXPECT_FALSE(model->daysFailure().has_value());
}

// A document that is not the ECB's keeps no day.
TEST_F(OkKeepsDays, AQuotesFileKeepsNoDay) {
    useRateServer(server_);
    server_.setResponse(QStringLiteral("/quotes.txt"), HttpResponse::ok("1\n2\n3\n4\n5\n6\n7\n"));
    pressRatesOk(server_.url(QStringLiteral("/quotes.txt")));
    EXPECT_FALSE(ratesWindow->updater->keepingDays());
    EXPECT_FALSE(QFile::exists(historyStore().path()));
}

// The automatic refresh's document, after its save.
TEST_F(AutoRefresh, ItsDocumentsDaysAreHeldAfterItsSave) {
    QSignalSpy kept(&windows->refresh().updater(), &RateUpdater::daysKept);
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    waitForDays(windows->refresh().updater(), kept);
    EXPECT_EQ(stored("Date"), "15.12.2026");
    EXPECT_EQ(heldDollars(historyStore(), QDate(2026, 12, 15), QDate(2026, 12, 15)),
              QStringList({"2026-12-15 1.1734"}));
    EXPECT_FALSE(model->daysFailure().has_value());
}

// A store whose folder cannot be made: a file is in the way.
class AutoRefreshWithoutStore : public AutoRefresh {
protected:
    QString historyPathForTest() const override {
        QFile inTheWay(folder_.filePath(QStringLiteral("data")));
        inTheWay.open(QIODevice::WriteOnly);
        return folder_.filePath(QStringLiteral("data/rates.sqlite"));
    }
    static QString tip() { return mainWindow->factorLabel->toolTip(); }
};

// The refresh's save stands; no box, and the tooltip says the days were not
// kept and why. Ok's rates stand as well.
TEST_F(AutoRefreshWithoutStore, AFailingStoreKeepsTheSaveAndTellsInTheTooltip) {
    QSignalSpy kept(&windows->refresh().updater(), &RateUpdater::daysKept);
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    waitForDays(windows->refresh().updater(), kept);
    expectNoBox();
    EXPECT_EQ(stored("Date"), "15.12.2026");
    EXPECT_EQ(stored("USD"), "1,1734");
    EXPECT_EQ(stored("Fattore"), mainWindow->factorLabel->text());
    EXPECT_NE(stored("Fattore"), "0,857082");
    EXPECT_FALSE(failed());
    ASSERT_TRUE(model->daysFailure().has_value());
    const QString when = now_.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    EXPECT_TRUE(tip().contains("The past days were not brought up to date on " + when + ": "))
        << tip().toStdString();
    EXPECT_TRUE(tip().contains("cannot be made")) << tip().toStdString();

    model->setDaysFailure(nullptr);
    QSignalSpy okKept(ratesWindow->updater, &RateUpdater::daysKept);
    server_.setResponse(path_, HttpResponse::ok(sampleOf16December()));
    setClock(frankfurt(16, 17));
    pressRatesOk(ecbAddress());
    waitForDays(*ratesWindow->updater, okKept);
    expectNoBox();
    EXPECT_EQ(rateWindowFields().last(), "16.12.2026");
    EXPECT_TRUE(tip().contains("The past days were not brought up to date on "))
        << tip().toStdString();
}

} // namespace
