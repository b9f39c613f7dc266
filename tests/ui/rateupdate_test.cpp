// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"
#include "support/local_http_server.h"
#include "support/test_data.h"

#include "core/currencies/sources.h"
#include "core/updates/documentreader.h"
#include "platform/httpclient.h"
#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <future>

using solvano::test::HttpResponse;
using solvano::test::LocalHttpServer;
using solvano::test::testData;

namespace {

// The rates window against a server on 127.0.0.1 that stands for both kinds
// of source.
class RateUpdate : public FormsOnBothSystems {
protected:
    // The order matters: before_ is taken last, once the server and the notation are set, so a
    // later difference from it can only come from the test's own steps.
    void SetUp() override {
        FormsOnBothSystems::SetUp();
        useRateServer(server_);
        // The notation that matches the system, as a user would choose.
        configWindow->dotNotationBox->setChecked(sep() == QLatin1Char('.'));
        before_ = rateWindowFields();
    }

    QString teletextAddress() const { return solvano::rateSources().teletextAddress(); }
    QString teletextPath() const { return QStringLiteral("/cgi-bin/txgi.dll?rai/T315"); }
    QString quotesAddress() const { return server_.url(QStringLiteral("/quotes.txt")); }

    // Takes the list by value and changes its own copy. Expectations are written once, with a
    // decimal comma, and serve both notations the suite runs with.
    QStringList localList(QStringList texts) const {
        for (QString &text : texts)
            text = local(text);
        return texts;
    }

    LocalHttpServer server_;
    QStringList before_;
};

TEST_P(RateUpdate, TeletextPageFillsFiveRatesAndTheDate) {
    server_.setResponse(teletextPath(), HttpResponse::ok(testData("teletext_page.txt")));
    pressRatesOk(teletextAddress());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    // The date takes 12 columns: the blanks after it on the page come along.
    QStringList expected =
        localList({"1,1712", "0,7098", "132,8", "", "1,6037", "8,855", "05.01.1999  "});
    // The fields come as six rates and then the date, so index 3 is the peso. Its empty
    // placeholder gives way to the value the window had before the update.
    expected[3] = before_[3]; // no peso on the page
    EXPECT_EQ(rateWindowFields(), expected);
}

TEST_P(RateUpdate, QuotesFileFillsAllSixAndTheDate) {
    // One value a line, in the order of the fields, with the date as the seventh. The whole
    // document goes through localList as a single text, so the join only unwraps it.
    server_.setResponse("/quotes.txt",
                        HttpResponse::ok(localList({"1,17\n0,70\n132\n2000\n1,6\n8,8\n"
                                                    "05.01.1999\n"})
                                             .join(QString())
                                             .toLatin1()));
    pressRatesOk(quotesAddress());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(rateWindowFields(),
              localList({"1,17", "0,70", "132", "2000", "1,6", "8,8", "05.01.1999"}));
}

// A short document changes only the fields it has; a document whose
// connection broke off changes nothing, though its first lines are whole.
TEST_P(RateUpdate, ShortDocumentsKeepWhatTheyLack) {
    server_.setResponse(
        "/quotes.txt",
        HttpResponse::ok(localList({"1,17\n0,70\n132\n"}).join(QString()).toLatin1()));
    pressRatesOk(quotesAddress());
    // Three lines fill indexes 0 to 2; the three other rates and the date, indexes 3 to 6, must
    // still equal the snapshot.
    EXPECT_EQ(rateWindowFields(), QStringList({local("1,17"), local("0,70"), "132", before_[3],
                                               before_[4], before_[5], before_[6]}));

    const QByteArray page = testData("teletext_page.txt");
    HttpResponse cut = HttpResponse::ok(page);
    // The cut falls 30 bytes past the start of the word, so the page has to contain it: otherwise
    // indexOf gives -1 and only 29 bytes would be sent.
    cut.cutAfter = page.indexOf("STERLINA") + 30;
    server_.setResponse(teletextPath(), cut);
    // The quotes file above has already changed three fields, so the snapshot is taken again
    // before the broken download.
    before_ = rateWindowFields();
    pressRatesOk(teletextAddress());
    EXPECT_EQ(errors_,
              QStringList{QStringLiteral("The connection to 127.0.0.1 broke after %1 of %2 bytes")
                              .arg(cut.cutAfter)
                              .arg(page.size())});
    EXPECT_EQ(rateWindowFields(), before_);
    // Zero lines read shows that the part which did arrive was not used at all, rather than read
    // and then undone.
    EXPECT_EQ(ratesWindow->updater->linesRead(), 0);
}

TEST_P(RateUpdate, FailuresShowAnErrorAndChangeNoField) {
    // Listening without naming a port lets the system pick a free one. Once the server is closed
    // nothing answers there, which gives the refused connection its address.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 refusedPort = closed.serverPort();
    closed.close();

    server_.setResponse(teletextPath(), HttpResponse::closeWithoutAnswer());
    server_.setResponse("/quotes.txt", HttpResponse::closeWithoutAnswer());
    server_.setResponse("/missing.txt", HttpResponse::error(404, "Not Found"));
    struct Case {
        const char *name;
        QString address;
    };
    const Case cases[] = {
        {"404", server_.url("/missing.txt")},
        {"teletext closed without answer", teletextAddress()},
        {"quotes closed without answer", quotesAddress()},
        {"refused port", QStringLiteral("http://127.0.0.1:%1/quotes.txt").arg(refusedPort)},
        {"no host", QString()},
        {"another scheme", QStringLiteral("ftp://127.0.0.1/quotes.txt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the single error expected below belongs to this address and
        // not to an earlier one.
        errors_.clear();
        pressRatesOk(c.address);
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_EQ(rateWindowFields(), before_);
        EXPECT_EQ(ratesWindow->updater->linesRead(), 0);
    }

    // The client is ready again.
    server_.setResponse("/quotes.txt", HttpResponse::ok("1\n2\n3\n4\n5\n6\n7\n"));
    errors_.clear();
    pressRatesOk(quotesAddress());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), "1");
}

TEST_P(RateUpdate, NotFoundShowsTheReasonPhrase) {
    server_.setResponse(teletextPath(), HttpResponse::error(404, "Not Found"));
    pressRatesOk(teletextAddress());
    // The box holds the server's reason phrase alone, without the status code or the address.
    EXPECT_EQ(errors_, QStringList({"Not Found"}));
}

TEST_P(RateUpdate, AnAddressThatDiffersInCaseReadsNothing) {
    server_.setResponse("/QUOTES.TXT", HttpResponse::ok("1\n2\n3\n4\n5\n6\n7\n"));
    pressRatesOk(server_.url("/QUOTES.TXT"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(rateWindowFields(), before_);
    // Seven lines read proves that the document did arrive. The fields stay as they were because
    // the address is not recognised in capitals, and this counts as no error.
    EXPECT_EQ(ratesWindow->updater->linesRead(), 7);
}

// While a slow download runs the windows keep working, and a second Ok is
// refused without disturbing the first.
TEST_P(RateUpdate, ASlowDownloadKeepsTheWindowsAnsweringAndRefusesASecondOk) {
    server_.setResponse(
        "/quotes.txt",
        HttpResponse::trickling(
            localList({"1,5\n0,5\n100\n1000\n1,5\n9,5\n01.01.1999\n"}).join(QString()).toLatin1(),
            4, 20));

    ratesWindow->addressEdit->setText(quotesAddress());
    ratesWindow->okButton->click();
    // The click returns while the download is still running. Without this check the second Ok
    // might come after the end and the test would prove nothing.
    ASSERT_TRUE(ratesWindow->updater->client().isBusy());
    mainWindow->amountEdit->setText(QStringLiteral("1936"));
    EXPECT_EQ(mainWindow->resultEdit->text(), local("1,00"));
    ratesWindow->okButton->click();
    waitForRatesUpdate();

    // The one error comes from the second Ok. The first download still ends normally, so its seven
    // values are expected below.
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("busy")) << errors_[0].toStdString();
    EXPECT_EQ(rateWindowFields(),
              localList({"1,5", "0,5", "100", "1000", "1,5", "9,5", "01.01.1999"}));
}

// The document is read on a worker: held there, the window still converts,
// and the rates come when the read is let go.
TEST_P(RateUpdate, TheReadRunsOffTheWindowsThread) {
    server_.setResponse(
        "/quotes.txt",
        HttpResponse::ok(
            localList({"1,5\n0,5\n100\n1000\n1,5\n9,5\n01.01.1999\n"}).join(QString()).toLatin1()));
    // Two signals, one each way: reading tells the test that the worker has reached the hook, and
    // release lets the worker go on.
    std::promise<void> reading;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The hook holds reading by reference, so the promise must outlive the read. It may run only
    // once here, since setting a promise a second time throws. The shared future is captured by
    // value because, unlike a plain one, it can be copied.
    solvano::DocumentReader::setReadHookForTesting([&reading, released] {
        reading.set_value();
        released.wait();
    });
    std::future<void> started = reading.get_future();
    ratesWindow->addressEdit->setText(quotesAddress());
    ratesWindow->okButton->click();
    // Polls with a zero wait while qWaitFor keeps the event loop turning. Blocking on the future
    // here would stop the window's thread, and with it the events the windows live on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return started.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        5000));

    mainWindow->amountEdit->setText(QStringLiteral("1936"));
    EXPECT_EQ(mainWindow->resultEdit->text(), local("1,00"));
    // The read is still held at this point, so no field may have changed yet.
    EXPECT_EQ(rateWindowFields(), before_);
    // Must come before the wait for the update: until then the worker is stuck in the hook and the
    // update cannot finish.
    release.set_value();
    waitForRatesUpdate();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(rateWindowFields(),
              localList({"1,5", "0,5", "100", "1000", "1,5", "9,5", "01.01.1999"}));
}

// Runs each test of the suite twice, once with a decimal comma and once with a decimal point; with
// the point, SetUp ticks the dot notation box.
INSTANTIATE_TEST_SUITE_P(Systems, RateUpdate,
                         ::testing::Values(QLatin1Char(','), QLatin1Char('.')));

} // namespace
