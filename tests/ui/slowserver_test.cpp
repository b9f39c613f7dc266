// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"
#include "support/local_http_server.h"

#include "platform/httpclient.h"
#include "ui/linestorewidget.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using solvano::test::HttpResponse;
using solvano::test::LocalHttpServer;

namespace {

// The rates window fetching the quotes file from a server on 127.0.0.1 that
// is slow or silent.
class SlowServer : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        useRateServer(server_);
    }

    QString quotesAddress() const { return server_.url(QStringLiteral("/quotes.txt")); }

    LocalHttpServer server_;
};

// One byte a second: timers keep firing and the main window keeps converting
// while the download runs, and the four bytes arrive in the end.
TEST_F(SlowServer, ByteASecondKeepsTheWindowsAnswering) {
    HttpResponse slow = HttpResponse::ok("2\n3\n");
    slow.trickleBytes = 1;
    slow.trickleIntervalMs = 1000;
    server_.setResponse("/quotes.txt", slow);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, mainWindow, [&] { ++ticks; });
    ticker.start(100);

    int ticksAfterTwoSeconds = -1;
    QString resultBefore;
    QString resultAfter;
    QTimer::singleShot(2000, mainWindow, [&] {
        ticksAfterTwoSeconds = ticks;
        mainWindow->amountEdit->setText(QStringLiteral("1936"));
        resultBefore = mainWindow->resultEdit->text();
        mainWindow->amountEdit->setText(QStringLiteral("3872"));
        resultAfter = mainWindow->resultEdit->text();
    });
    pressRatesOk(quotesAddress());

    EXPECT_GE(ticksAfterTwoSeconds, 10);
    EXPECT_FALSE(resultBefore.isEmpty());
    EXPECT_NE(resultAfter, resultBefore);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), "2");
    EXPECT_EQ(ratesWindow->rateEdits[1]->text(), "3");
}

// A server that accepts and then says nothing is given up after the silence
// time-out, with the reason shown and no rate changed; the window's client
// waits the full 30 seconds by default.
TEST_F(SlowServer, SilentServerEndsInTheTimeOut) {
    EXPECT_EQ(ratesWindow->httpClient->silenceTimeoutMs(), 30000);

    server_.setResponse("/quotes.txt", HttpResponse::staySilent());
    ratesWindow->httpClient->setSilenceTimeoutMs(300);
    const QString dollarBefore = ratesWindow->rateEdits[0]->text();
    pressRatesOk(quotesAddress());

    EXPECT_EQ(errors_, QStringList({"The server at 127.0.0.1 sent nothing for 0.3 seconds"}));
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), dollarBefore);
    EXPECT_EQ(ratesWindow->lineStore->lines().count(), 0);
    EXPECT_FALSE(ratesWindow->httpClient->isBusy());
}

} // namespace
