// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"
#include "support/local_http_server.h"

#include "platform/httpclient.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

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

// One byte a second: the main window keeps converting while the download
// runs, and the four bytes arrive in the end.
TEST_F(SlowServer, ByteASecondKeepsTheWindowsAnswering) {
    server_.setResponse("/quotes.txt", HttpResponse::trickling("2\n3\n", 1, 1000));
    ratesWindow->addressEdit->setText(quotesAddress());
    QSignalSpy finished(ratesWindow, &solvano::ui::RatesWindow::updateFinished);
    ratesWindow->okButton->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return server_.requestTargets().size() == 1; }, 5000));

    ASSERT_TRUE(ratesWindow->updater->client().isBusy());
    mainWindow->amountEdit->setText(QStringLiteral("1936"));
    EXPECT_EQ(mainWindow->resultEdit->text(), "1,00");
    mainWindow->amountEdit->setText(QStringLiteral("3872"));
    EXPECT_EQ(mainWindow->resultEdit->text(), "2,00");
    EXPECT_TRUE(ratesWindow->updater->client().isBusy());

    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), "2");
    EXPECT_EQ(ratesWindow->rateEdits[1]->text(), "3");
}

// A server that accepts and then says nothing is given up after the silence
// time-out, with the reason shown and no rate changed; the window's client
// waits the full 30 seconds by default.
TEST_F(SlowServer, SilentServerEndsInTheTimeOut) {
    EXPECT_EQ(ratesWindow->updater->client().silenceTimeoutMs(), 30000);

    server_.setResponse("/quotes.txt", HttpResponse::staySilent());
    ratesWindow->updater->client().setSilenceTimeoutMs(300);
    const QString dollarBefore = ratesWindow->rateEdits[0]->text();
    pressRatesOk(quotesAddress());

    EXPECT_EQ(errors_, QStringList({"The server at 127.0.0.1 sent nothing for 0.3 seconds"}));
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), dollarBefore);
    EXPECT_EQ(ratesWindow->updater->linesRead(), 0);
    EXPECT_FALSE(ratesWindow->updater->client().isBusy());
}

} // namespace
