// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"
#include "support/local_http_server.h"

#include "core/currencies/sources.h"
#include "platform/downloadbuffer.h"
#include "platform/httpclient.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>
#include <string>

using solvano::DownloadBuffer;
using solvano::kMaxDocumentBytes;
using solvano::test::HttpResponse;
using solvano::test::LocalHttpServer;

namespace {

const QByteArray quotesFile = "1,17\n0,70\n132\n2000\n1,6\n8,8\n05.01.1999\n";
const QStringList quotesFields = {"1,17", "0,70", "132", "2000", "1,6", "8,8", "05.01.1999"};

// The rates window fetching the quotes file from a server on 127.0.0.1 that
// misbehaves. Whatever it does ends in a clear message or in what the rules
// let through; no rate field or date changes on an error, the line store is
// empty, and the next Ok against a good server works.
class HostileServer : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        solvano::RateSources sources = solvano::rateSources();
        sources.quotes[2] = address();
        solvano::setRateSources(sources);
        before_ = rateWindowFields();
    }

    QString address() const { return server_.url(QStringLiteral("/quotes.txt")); }
    solvano::HttpClient &client() { return ratesWindow->updater->client(); }

    void answer(const HttpResponse &response) {
        server_.setResponse(QStringLiteral("/quotes.txt"), response);
    }

    // One Ok against the hostile answer: only the error box says anything.
    void expectRefused(const QString &message) {
        pressRatesOk(address());
        EXPECT_EQ(errors_, QStringList{message});
        EXPECT_EQ(rateWindowFields(), before_);
        EXPECT_EQ(ratesWindow->updater->linesRead(), 0);
        EXPECT_FALSE(client().isBusy());
        expectNextOkWorks();
    }

    // One Ok against an answer the rules let through: the quotes are read.
    void expectRead() {
        pressRatesOk(address());
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
        EXPECT_EQ(rateWindowFields(), quotesFields);
        expectNextOkWorks();
    }

    void expectNextOkWorks() {
        errors_.clear();
        ratesWindow->rateEdits.at(0)->setText(QStringLiteral("9,99"));
        answer(HttpResponse::ok(quotesFile));
        pressRatesOk(address());
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
        EXPECT_EQ(rateWindowFields(), quotesFields);
        EXPECT_EQ(ratesWindow->updater->linesRead(), 7);
    }

    LocalHttpServer server_;
    QStringList before_;
};

TEST_F(HostileServer, TheWindowsClientHasTheDocumentedBounds) {
    EXPECT_EQ(client().sizeLimit(), kMaxDocumentBytes);
    EXPECT_EQ(client().silenceTimeoutMs(), 30000);
    EXPECT_EQ(client().overallTimeoutMs(), 120000);
}

// One misbehaving answer to Ok, the bounds the client runs with, and what the
// user sees: an error box (with %1 standing for the address), or, when
// `message` is empty, the quotes read from what the rules let through.
struct Case {
    const char *name;
    HttpResponse (*answer)();
    const char *message;
    qint64 sizeLimit = 64 * 1024; // "64 KB"
    int silenceMs = 300;
    int overallMs = 700;
};

void PrintTo(const Case &c, std::ostream *out) {
    *out << c.name;
}

HttpResponse announcedHuge() {
    // 200 GB announced, ten bytes sent, the connection left open.
    HttpResponse huge = HttpResponse::announcing("200000000000", "ten bytes!");
    huge.keepOpen = true;
    return huge;
}
HttpResponse endless() {
    return HttpResponse::endlessBody(quotesFile.repeated(100));
}
HttpResponse overTheLimitWithoutLength() {
    HttpResponse over = HttpResponse::ok(quotesFile + QByteArray(64 * 1024, '\n'));
    over.announceLength = false;
    return over;
}
HttpResponse exactlyTheLimit() {
    return HttpResponse::ok(quotesFile + QByteArray(64 * 1024 - quotesFile.size(), '\n'));
}
HttpResponse shorterThenClosed() {
    return HttpResponse::announcing("1000", quotesFile);
}
HttpResponse rateCutInItsDigits() {
    // "132" arrives as "13".
    HttpResponse cut = HttpResponse::ok(quotesFile);
    cut.cutAfter = 12;
    return cut;
}
HttpResponse noContent() {
    HttpResponse empty = HttpResponse::ok("");
    empty.status = 204;
    empty.reason = "No Content";
    return empty;
}
HttpResponse earlyHintsOnly() {
    HttpResponse hints = HttpResponse::ok("");
    hints.status = 103;
    hints.reason = "Early Hints";
    hints.announceLength = false;
    return hints;
}
HttpResponse shorterLeftOpen() {
    HttpResponse open = HttpResponse::announcing("1000", quotesFile);
    open.keepOpen = true;
    return open;
}
HttpResponse trickleForEver() {
    return HttpResponse::tricklingForEver(quotesFile);
}
HttpResponse redirectToFile() {
    return HttpResponse::redirect("file:///etc/passwd");
}
HttpResponse redirectToFtp() {
    return HttpResponse::redirect("ftp://127.0.0.1/quotes.txt");
}
HttpResponse redirectToData() {
    return HttpResponse::redirect("data:text/plain,1,17%0A0,70");
}
HttpResponse redirectToItself() {
    return HttpResponse::redirect("/quotes.txt");
}
HttpResponse headerFlood() {
    // One header line of 1 MB: Qt drops it and carries on.
    HttpResponse flood = HttpResponse::ok(quotesFile);
    flood.headers = {{"X-Flood", QByteArray(1024 * 1024, 'f')}};
    return flood;
}

const Case cases[] = {
    {"HugeAnnouncedLength", announcedHuge, "The document at %1 is larger than 64 MB",
     kMaxDocumentBytes},
    {"EndlessBody", endless, "The document at %1 is larger than 64 KB"},
    {"OverTheLimitWithoutLength", overTheLimitWithoutLength,
     "The document at %1 is larger than 64 KB"},
    {"ExactlyTheLimit", exactlyTheLimit, ""},
    // Shorter than announced, then closed: the body broke off, and even the
    // whole quotes file that did arrive is not read.
    {"LyingLengthThenClosed", shorterThenClosed,
     "The connection to 127.0.0.1 broke after 38 of 1000 bytes"},
    {"RateCutInItsDigits", rateCutInItsDigits,
     "The connection to 127.0.0.1 broke after 12 of 38 bytes"},
    {"NoContent", noContent, "The server at 127.0.0.1 answered with status 204, not a document"},
    {"EarlyHintsOnly", earlyHintsOnly, "The server at 127.0.0.1 sent no final answer (status 103)"},
    {"LyingLengthLeftOpen", shorterLeftOpen,
     "The server at 127.0.0.1 sent nothing for 0.3 seconds"},
    // Never silent: abandoned at the overall deadline (two minutes in the
    // window, shortened here).
    {"TrickleForEver", trickleForEver, "The download from 127.0.0.1 did not end within 0.7 seconds",
     64 * 1024, 5000},
    {"RedirectToFile", redirectToFile,
     "The server redirected to a file: address, which is not allowed"},
    {"RedirectToFtp", redirectToFtp,
     "The server redirected to a ftp: address, which is not allowed"},
    {"RedirectToData", redirectToData,
     "The server redirected to a data: address, which is not allowed"},
    {"EndlessRedirects", redirectToItself, "The server at 127.0.0.1 redirected more than 5 times"},
    {"HeaderFlood", headerFlood, "", kMaxDocumentBytes, 30000, 120000},
};

class HostileAnswer : public HostileServer, public ::testing::WithParamInterface<Case> {};

TEST_P(HostileAnswer, EndsInAClearMessageWithNothingLost) {
    const Case &c = GetParam();
    client().setSizeLimit(c.sizeLimit);
    client().setSilenceTimeoutMs(c.silenceMs);
    client().setOverallTimeoutMs(c.overallMs);
    answer(c.answer());
    if (QByteArray(c.message).isEmpty())
        expectRead();
    else
        expectRefused(QString::fromLatin1(c.message).arg(address()));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileAnswer, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Memory running out while the document arrives is shown as an error, like
// the program's own; the program runs on.
TEST_F(HostileServer, OutOfMemoryIsAnErrorNotAnEnd) {
    answer(HttpResponse::ok(quotesFile));
    DownloadBuffer::setAllocationHookForTesting([](qsizetype) { return false; });
    pressRatesOk(address());
    DownloadBuffer::setAllocationHookForTesting({});
    EXPECT_EQ(errors_, QStringList{QStringLiteral("Out of memory")});
    EXPECT_EQ(rateWindowFields(), before_);
    EXPECT_EQ(ratesWindow->updater->linesRead(), 0);
    EXPECT_FALSE(client().isBusy());
    expectNextOkWorks();
}

} // namespace
