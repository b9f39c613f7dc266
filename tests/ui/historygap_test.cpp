// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/autorefresh_fixture.h"

#include "core/currencies/ecbcalendar.h"
#include "core/history/historystore.h"
#include "core/updates/historyfile.h"

// Once the store holds the whole history, the automatic refresh keeps it
// complete: the 90-day feed after a week away, the whole history after a
// year away, nothing while only the latest publication is missing; at most
// once an hour, in the background, a failure only in the tooltip.
namespace {

using namespace refresh_test;

// An ECB XML document of `days`, each with one dollar rate.
QByteArray ecbDays(const QList<QPair<const char *, const char *>> &days) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
                     "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n<Cube>\n";
    for (const auto &[day, rate] : days)
        xml += QByteArray("<Cube time='") + day + "'><Cube currency='USD' rate='" + rate +
               "'/></Cube>\n";
    return xml + "</Cube>\n</gesmes:Envelope>\n";
}

struct GapCase {
    const char *name;
    const char *newestHeld;
    const char *feedAsked; // none: no feed is asked for
};

class HistoryGapFill : public AutoRefresh, public ::testing::WithParamInterface<GapCase> {
protected:
    void SetUp() override {
        AutoRefresh::SetUp();
        solvano::RateSources sources = solvano::rateSources();
        sources.ecb90Days = server_.url(recentPath_);
        sources.ecbHistory = server_.url(wholePath_);
        solvano::setRateSources(sources);
        server_.setResponse(recentPath_, HttpResponse::ok(ecbDays({{"2026-12-14", "1.1701"},
                                                                   {"2026-12-11", "1.1699"},
                                                                   {"2026-12-09", "1.1650"}})));
        server_.setResponse(wholePath_, HttpResponse::error(503, "Service Unavailable"));
    }

    // Every working day from 1999-01-04 to `newest`, one dollar rate each: a
    // document with a hole would hold the days on either side only.
    void holdWholeHistoryUpTo(const char *newest) {
        std::vector<QByteArray> days;
        const QDate last = QDate::fromString(QLatin1String(newest), Qt::ISODate);
        for (QDate day(1999, 1, 4); day <= last; day = day.addDays(1)) {
            if (solvano::isTargetWorkingDay(day))
                days.push_back(day.toString(Qt::ISODate).toLatin1());
        }
        QList<QPair<const char *, const char *>> rates;
        for (const QByteArray &day : days)
            rates.append(qMakePair(day.constData(), "1.1600"));
        historyStore().import(solvano::readHistoryDocument(ecbDays(rates), now_));
    }
    int asked(const QString &path) const {
        return int(server_.requestTargets().count(path.toUtf8()));
    }
    QString heldDollar(QDate day) {
        const solvano::HistorySnapshot held =
            historyStore().snapshot({QStringLiteral("USD")}, day, day);
        const auto *rate = held.rate(QStringLiteral("USD"), day);
        return rate ? QString::fromLatin1(rate->view().data(), rate->view().size()) : QString();
    }

    const QString recentPath_ = QStringLiteral("/eurofxref-hist-90d.xml");
    const QString wholePath_ = QStringLiteral("/eurofxref-hist.zip");
};

TEST_P(HistoryGapFill, AsksForTheFeedThatReachesTheNewestDayHeld) {
    const GapCase &c = GetParam();
    holdWholeHistoryUpTo(c.newestHeld);
    QSignalSpy ended(&windows->refresh(), &solvano::AutoRefresh::gapFillEnded);
    start();
    if (c.feedAsked) {
        ASSERT_TRUE(ended.wait(10000)) << "no gap was filled";
    }
    waitForChecks(5);
    expectNoBox();
    const QString feed = c.feedAsked ? QString::fromLatin1(c.feedAsked) : QString();
    EXPECT_EQ(asked(recentPath_), feed == recentPath_ ? 1 : 0);
    EXPECT_EQ(asked(wholePath_), feed == wholePath_ ? 1 : 0);
    if (feed == recentPath_) {
        EXPECT_EQ(heldDollar(QDate(2026, 12, 11)), "1.1699");
        EXPECT_FALSE(model->daysFailure().has_value());
    }
    if (feed == wholePath_) {
        EXPECT_FALSE(failed()); // the rates' own refresh went well
        const QString tip = mainWindow->factorLabel->toolTip();
        EXPECT_TRUE(tip.contains("The past days were not brought up to date on "))
            << tip.toStdString();
        EXPECT_TRUE(tip.contains(": Service Unavailable")) << tip.toStdString();
    }

    // An hour later it looks again: the feed that failed is asked for again,
    // though the daily rates brought a newer day meanwhile; the days the
    // other brought are held now.
    setClock(now_.addSecs(3601));
    while (feed == wholePath_ && ended.count() < 2)
        ASSERT_TRUE(ended.wait(10000)) << "the whole history was not asked for again";
    waitForChecks(5);
    EXPECT_EQ(asked(recentPath_), feed == recentPath_ ? 1 : 0);
    EXPECT_EQ(asked(wholePath_), feed == wholePath_ ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    , HistoryGapFill,
    ::testing::Values(GapCase{"AWeekAway", "2026-12-08", "/eurofxref-hist-90d.xml"},
                      GapCase{"AYearAway", "2025-12-01", "/eurofxref-hist.zip"},
                      GapCase{"OnlyTheLatestMissing", "2026-12-14", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// Without the whole history nothing is filled: the user has not asked for it.
TEST_F(AutoRefresh, APartialHistoryIsNotFilled) {
    historyStore().import(solvano::readHistoryDocument(
        QByteArray(sample()).replace("time='2026-12-15'", "time='2026-12-01'"), now_));
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    waitForChecks(5);
    for (const QByteArray &target : server_.requestTargets())
        EXPECT_EQ(target, path_.toUtf8());
}

} // namespace
