// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"
#include "support/local_http_server.h"
#include "support/test_data.h"

#include "core/sources.h"
#include "ui/autorefresh.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

using solvano::test::HttpResponse;
using solvano::test::LocalHttpServer;
namespace ui = solvano::ui;

namespace {

QDateTime frankfurt(int day, int hour) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0),
                     QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

// The sample is of 15 December 2026; the same document a day later.
QByteArray sample() {
    return solvano::test::testData("eurofxref-daily.xml");
}
QByteArray sampleOf16December() {
    return sample().replace("time='2026-12-15'", "time='2026-12-16'");
}

// A user whose main window converts with a saved factor, the ECB's address
// on a local server, and a clock after the publication of 15 December.
class AutoRefresh : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        server_.setResponse(path_, HttpResponse::ok(sample()));
        solvano::RateSources sources = solvano::rateSources();
        sources.ecb = ecbAddress();
        solvano::setRateSources(sources);
        setClock(frankfurt(15, 17));
        ui::setRefreshTimingForTesting(
            {std::chrono::milliseconds(0), std::chrono::milliseconds(20), std::chrono::hours(1)});
        saveConfiguration(QStringLiteral("Euro"), QStringLiteral("USA Dollars"),
                          QStringLiteral("0,857069"));
        ui::startAutoRefreshAfterFirstPaint(Form1);
    }
    void TearDown() override {
        FormsTest::TearDown();
        ui::setRefreshClockForTesting({});
        ui::setRefreshTimingForTesting({});
    }

    void setClock(const QDateTime &time) {
        now_ = time;
        ui::setRefreshClockForTesting([this] { return now_; });
    }
    static void saveConfiguration(const QString &primary, const QString &secondary,
                                  const QString &factor) {
        store("Valuta1", primary);
        store("Valuta2", secondary);
        store("Fattore", factor);
        store("format", "comma");
        store("Locale", "1");
    }
    QString ecbAddress() const { return server_.url(path_); }
    int requests() const { return int(server_.requestTargets().size()); }
    static void typeAmount(const QString &amount) {
        Form1->Edit1->clear();
        QTest::keyClicks(Form1->Edit1, amount);
    }
    static bool updatedTo(const char *day) { return Form4->Label10->text() == QLatin1String(day); }
    // Long enough for many checks and a local download.
    static void letItRun(int ms = 400) { QTest::qWait(ms); }
    void expectNoBox() const {
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    const QString path_ = QStringLiteral("/eurofxref-daily.xml");
    LocalHttpServer server_;
    QDateTime now_;
};

// The sample's five rates on a comma system; the peso keeps its text.
const QStringList sampleFields = {"1,1734", "0,87815", "182,41",    "2000,00",
                                  "0,9352", "11,8125", "15.12.2026"};

struct PairCase {
    const char *primary;
    const char *secondary;
    const char *savedFactor;
    const char *factor; // after the refresh
    const char *result; // of 100
};

class AutoRefreshPairs : public AutoRefresh, public ::testing::WithParamInterface<PairCase> {};

// A new user's start: the ECB address is put in place, the rates are of
// 1999, so the rates, the day, the factor of a pair with a floating
// currency and the result follow the ECB, all saved; a pair of fixed rates
// keeps its factor text.
TEST_P(AutoRefreshPairs, AnOldDayIsUpdatedAtStart) {
    const PairCase &c = GetParam();
    saveConfiguration(c.primary, c.secondary, c.savedFactor);
    start();
    typeAmount("100");
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    expectNoBox();
    EXPECT_EQ(Form4->Edit7->text(), ecbAddress());
    EXPECT_EQ(rateWindowFields(), sampleFields);
    EXPECT_EQ(Form1->Label5->text(), c.factor);
    EXPECT_EQ(Form1->Edit2->text(), c.result);
    EXPECT_EQ(stored("USD"), "1,1734");
    EXPECT_EQ(stored("CNO"), "11,8125");
    EXPECT_EQ(stored("PCO"), "2000,00");
    EXPECT_EQ(stored("site"), ecbAddress());
    EXPECT_EQ(stored("Date"), "15.12.2026");
    EXPECT_EQ(stored("Fattore"), c.factor);
    EXPECT_EQ(requests(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    , AutoRefreshPairs,
    ::testing::Values(PairCase{"Euro", "USA Dollars", "0,857069", "0,852224", "117,34"},
                      PairCase{"Swiss Francs", "Japanese YEN", "0,012107", "0,005127", "19504,58"},
                      PairCase{"Italian Liras", "Euro", "1936,27", "1936,27", "0,05"},
                      PairCase{"Euro", "German Marks", "0,511292", "0,511292", "195,58"}));

TEST_F(AutoRefresh, NothingIsRequestedWhenNotDueOrNotTheEcbAddress) {
    struct Case {
        const char *name;
        const char *day;
        QString site;
        QDateTime now;
    };
    const Case cases[] = {
        {"the day is the latest", "15.12.2026", QString(), frankfurt(15, 17)},
        {"before the publication", "14.12.2026", QString(), frankfurt(15, 15)},
        {"over the weekend", "18.12.2026", QString(), frankfurt(20, 12)},
        {"another address", "05.01.1999", server_.url(QStringLiteral("/eurofxref-daily.xml?")),
         frankfurt(15, 17)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        store("Date", c.day);
        if (!c.site.isNull())
            store("site", c.site);
        setClock(c.now);
        start();
        letItRun();
        EXPECT_EQ(requests(), 0);
        EXPECT_FALSE(ui::automaticDownloadRunning());
    }
}

// The day shown is behind the calendar, but the ECB has not published yet
// (or the document is late): the same day changes and saves nothing, and is
// not fetched again within the hour.
TEST_F(AutoRefresh, ADocumentOfTheSameDayChangesNothing) {
    store("Date", "15.12.2026");
    store("USD", "1,2");
    setClock(frankfurt(16, 17));
    start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests() == 1; }, 5000));
    letItRun();
    expectNoBox();
    EXPECT_EQ(Form4->Edit1->text(), "1,2");
    EXPECT_EQ(Form1->Label5->text(), "0,857069");
    EXPECT_EQ(stored("USD"), "1,2");
    EXPECT_EQ(requests(), 1);
    EXPECT_FALSE(ui::lastRefreshFailure());
}

// A timer stands still while the machine sleeps; the hour is wall-clock time.
TEST_F(AutoRefresh, AtMostOneDownloadAnHourOfWallClock) {
    server_.setResponse(path_, HttpResponse::error(503, "Service Unavailable"));
    start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests() == 1; }, 5000));
    letItRun();
    setClock(frankfurt(15, 17).addSecs(59 * 60));
    letItRun();
    EXPECT_EQ(requests(), 1);
    server_.setResponse(path_, HttpResponse::ok(sample()));
    setClock(frankfurt(15, 18).addSecs(60));
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    EXPECT_EQ(requests(), 2);
    EXPECT_FALSE(ui::lastRefreshFailure());
    expectNoBox();
}

// No box; the factor and result say when and why, the server's words shown
// as they were sent, never as markup.
TEST_F(AutoRefresh, AFailureShowsNoBoxAndTheTooltipNamesIt) {
    server_.setResponse(path_, HttpResponse::error(503, "Service <b>Unavailable</b>"));
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return ui::lastRefreshFailure().has_value(); }, 5000));
    expectNoBox();
    EXPECT_EQ(rateWindowFields().last(), "05.01.1999");
    EXPECT_EQ(Form1->Label5->text(), "0,857069");

    const QString when = now_.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const QString description = Form1->Label5->accessibleDescription();
    EXPECT_TRUE(description.contains("Rates of 05.01.1999, not yet brought up to date with the "
                                     "ECB's latest reference rates."))
        << description.toStdString();
    EXPECT_TRUE(description.contains("The automatic update of " + when +
                                     " failed: Service <b>Unavailable</b>"))
        << description.toStdString();
    const QString tip = Form1->Label5->toolTip();
    EXPECT_TRUE(tip.contains("Service &lt;b&gt;Unavailable&lt;/b&gt;")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("<b>"));
    EXPECT_EQ(Form1->Edit2->toolTip(), tip);
    EXPECT_EQ(Form1->Edit2->accessibleDescription(), description);

    // In the language chosen, the reason as it came.
    solvano::languageCode = 2;
    Form1->applyLanguage();
    EXPECT_TRUE(Form1->Edit2->accessibleDescription().startsWith(
        QString::fromUtf8("Taux du 05.01.1999, pas encore mis à jour avec les derniers taux de "
                          "référence de la BCE.\nLa mise à jour automatique du ")))
        << Form1->Edit2->accessibleDescription().toStdString();
}

// The date is shown as it was saved, never as markup.
TEST_F(AutoRefresh, TheTooltipSaysWhereTheRatesCameFrom) {
    struct Case {
        const char *primary;
        const char *secondary;
        const char *site;
        const char *day;
        const char *expected;
    };
    const Case cases[] = {
        {"Italian Liras", "Euro", nullptr, "05.01.1999", "The fixed euro conversion rate."},
        {"Euro", "Swiss Francs", nullptr, "15.12.2026",
         "The ECB's euro reference rates of 15.12.2026."},
        // Built-in rates of 1999 under the ECB's address are not the ECB's.
        {"Euro", "USA Dollars", nullptr, "05.01.1999",
         "Rates of 05.01.1999, not yet brought up to date with the ECB's latest reference rates."},
        {"Euro", "Swiss Francs", nullptr, "<b>x</b>",
         "Rates of <b>x</b>, not yet brought up to date with the ECB's latest reference rates."},
        {"UK Pounds", "Euro", "http://127.0.0.1:9/mine.txt", "05.01.1999",
         "Rates of 05.01.1999, typed or from another address."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        TearDown();
        SetUp();
        saveConfiguration(c.primary, c.secondary, QStringLiteral("1"));
        store("Date", c.day);
        if (c.site)
            store("site", c.site);
        server_.setResponse(path_, HttpResponse::staySilent());
        start();
        EXPECT_EQ(Form1->Label5->accessibleDescription(), c.expected);
        EXPECT_EQ(Form1->Edit2->toolTip(),
                  "<p style='white-space:pre'>" + QString(c.expected).toHtmlEscaped() + "</p>");
    }
}

// Applying waits while the user may be editing the rates.
TEST_F(AutoRefresh, AnOpenRatesWindowDefersApplyingUntilItCloses) {
    HttpResponse slow = HttpResponse::ok(sample());
    slow.answerDelayMs = 300;
    server_.setResponse(path_, slow);
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return ui::automaticDownloadRunning(); }, 5000));
    Form1->MainMenu->trigger();
    Form2->BitBtn1->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !ui::automaticDownloadRunning(); }, 5000));
    letItRun();
    EXPECT_EQ(rateWindowFields().last(), "05.01.1999");
    EXPECT_EQ(stored("USD"), "");

    Form4->close();
    letItRun();
    EXPECT_EQ(rateWindowFields().last(), "05.01.1999") << "the configuration window is open";
    Form2->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 5000));
    EXPECT_EQ(rateWindowFields(), sampleFields);
    EXPECT_EQ(Form1->Label5->text(), "0,852224");
    EXPECT_EQ(stored("USD"), "1,1734");
    EXPECT_EQ(requests(), 1);
    expectNoBox();
}

// The user's Ok ends the automatic download: its later, newer document is
// neither applied nor a failure.
TEST_F(AutoRefresh, OkDuringAnAutomaticRefreshWins) {
    HttpResponse slow = HttpResponse::ok(sampleOf16December());
    slow.answerDelayMs = 600;
    server_.setResponse(path_, slow);
    setClock(frankfurt(16, 17));
    start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests() == 1; }, 5000));
    ASSERT_TRUE(ui::automaticDownloadRunning());
    server_.setResponse(path_, HttpResponse::ok(sample()));
    pressRatesOk(ecbAddress());
    EXPECT_FALSE(ui::automaticDownloadRunning());
    EXPECT_EQ(rateWindowFields(), sampleFields);
    letItRun(1000);
    EXPECT_EQ(rateWindowFields(), sampleFields);
    EXPECT_EQ(stored("USD"), "");
    EXPECT_FALSE(ui::lastRefreshFailure());
    expectNoBox();
}

// The window keeps converting while the document is on its way.
TEST_F(AutoRefresh, TypingDuringASlowRefreshStillConverts) {
    HttpResponse slow = HttpResponse::ok(sample());
    slow.trickleBytes = 200;
    slow.trickleIntervalMs = 20;
    server_.setResponse(path_, slow);
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return ui::automaticDownloadRunning(); }, 5000));
    typeAmount("50");
    EXPECT_EQ(Form1->Edit2->text(), "58,34");
    EXPECT_TRUE(ui::automaticDownloadRunning());
    ASSERT_TRUE(QTest::qWaitFor([] { return updatedTo("15.12.2026"); }, 10000));
    EXPECT_EQ(Form1->Edit2->text(), "58,67");
    expectNoBox();
}

} // namespace
