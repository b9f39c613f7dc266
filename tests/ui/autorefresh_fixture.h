// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/forms_fixture.h"
#include "support/local_http_server.h"
#include "support/test_data.h"

#include "core/currencies/sources.h"
#include "core/settings/model.h"
#include "core/updates/autorefresh.h"
#include "platform/clock.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace refresh_test {

using solvano::test::HttpResponse;
using solvano::test::LocalHttpServer;
namespace ui = solvano::ui;

// Runs the automatic refresh against a local HTTP server and a clock the test sets by hand. SetUp
// prepares the response, address, time and saved configuration before it starts the refresh; tests
// then change the response or the clock, wait for checks and look at the windows, the model and
// the request count.
inline QDateTime frankfurt(int day, int hour) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0),
                     QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

// The sample is of 15 December 2026; the same document a day later.
inline QByteArray sample() {
    return solvano::test::testData("eurofxref-daily.xml");
}
inline QByteArray sampleOf16December() {
    // The rates stay the same and only the date differs. replace changes nothing if the text is
    // not found, so the sample must spell the date exactly so, single quotes included.
    return sample().replace("time='2026-12-15'", "time='2026-12-16'");
}

// A user whose main window converts with a saved factor, the ECB's address
// on a local server, and a clock after the publication of 15 December.
class AutoRefresh : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        server_.setResponse(path_, HttpResponse::ok(sample()));
        // Changes a copy, so the sources other than the ECB's keep their current addresses.
        solvano::RateSources sources = solvano::rateSources();
        sources.ecb = ecbAddress();
        solvano::setRateSources(sources);
        // Berlin is at UTC+1 in December, so this is 16:00 UTC.
        setClock(frankfurt(15, 17));
        saveConfiguration(QStringLiteral("Euro"), QStringLiteral("USA Dollars"),
                          QStringLiteral("0,857082"));
        windows->startRefreshAfterFirstPaint();
    }
    solvano::AutoRefresh::Timing refreshTiming() const override {
        return {std::chrono::milliseconds(0), std::chrono::milliseconds(20), std::chrono::hours(1)};
    }

    void setClock(const QDateTime &time) {
        now_ = time;
        // The lambda reads now_ at each call, so assigning now_ moves the time for a refresh
        // already running.
        solvano::setClockForTesting([this] { return now_; });
    }
    static void saveConfiguration(const QString &primary, const QString &secondary,
                                  const QString &factor) {
        store("Valuta1", primary);
        store("Valuta2", secondary);
        store("Fattore", factor);
        // Matches the decimal comma in the factor SetUp passes, "0,857082".
        store("format", "comma");
        store("Locale", "1");
    }
    QString ecbAddress() const { return server_.url(path_); }
    int requests() const { return int(server_.requestTargets().size()); }
    static void typeAmount(const QString &amount) {
        mainWindow->amountEdit->clear();
        QTest::keyClicks(mainWindow->amountEdit, amount);
    }
    static bool updatedTo(const char *day) {
        return ratesWindow->rateDateLabel->text() == QLatin1String(day);
    }
    static bool downloading() { return windows->refresh().downloading(); }
    static bool failed() { return model->refreshFailure().has_value(); }
    // The refresh has looked at the rates `count` more times.
    static void waitForChecks(int count = 3) {
        // The spy counts only signals emitted after this line, so earlier checks never satisfy the
        // wait.
        QSignalSpy checks(&windows->refresh(), &solvano::AutoRefresh::checked);
        // Each further wait has 5 seconds. A timeout fails the test but returns only from this
        // helper, so the caller's next lines still run.
        while (checks.count() < count)
            ASSERT_TRUE(checks.wait(5000));
    }
    void expectNoBox() const {
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    const QString path_ = QStringLiteral("/eurofxref-daily.xml");
    LocalHttpServer server_;
    QDateTime now_;
};

} // namespace refresh_test
