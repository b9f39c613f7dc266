#include "platform/errors.h"
#include "platform/httpclient.h"
#include "support/local_http_server.h"
#include "support/qt_printers.h"

#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

namespace solvano {
namespace {

using test::HttpResponse;
using test::LocalHttpServer;

// A client set up the way the rates window sets it up, with a silence
// time-out short enough that a fault shows as a failure rather than a hang.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        client.setProxy(QString());
        client.setProxyPort("80");
        client.setReceiveBuffer(&buffer);
        client.setSilenceTimeoutMs(5000);
    }

    // The message of the HttpError that get() raises, or "" when it succeeds.
    QString getError(const QString &url) {
        client.setUrl(url);
        try {
            client.get();
        } catch (const HttpError &error) {
            return error.message();
        }
        return {};
    }

    void expectUsableAgain() {
        server.setResponse("/again", HttpResponse::ok("still working"));
        QByteArray again;
        client.setReceiveBuffer(&again);
        EXPECT_EQ(getError(server.url("/again")), "");
        EXPECT_EQ(again, "still working");
        EXPECT_FALSE(client.isBusy());
    }

    LocalHttpServer server;
    HttpClient client;
    QByteArray buffer;
};

// A port that nothing listens on: bound once to learn a free number, then closed.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

TEST_F(HttpClientTest, DownloadsTheBody) {
    QByteArray body = "line one\r\nline two\n";
    body += QByteArray(300000, 'x');
    server.setResponse("/cgi-bin/txgi.dll?rai/T315", HttpResponse::ok(body));
    EXPECT_EQ(getError(server.url("/cgi-bin/txgi.dll?rai/T315")), "");
    EXPECT_EQ(buffer, body);
    EXPECT_FALSE(client.isBusy());
}

// Without a length the buffer grows as the body arrives.
TEST_F(HttpClientTest, DownloadsABodyWithoutAnnouncedLength) {
    HttpResponse unannounced = HttpResponse::ok(QByteArray(500000, 'z') + "end");
    unannounced.announceLength = false;
    server.setResponse("/quotes.txt", unannounced);
    EXPECT_EQ(getError(server.url("/quotes.txt")), "");
    EXPECT_EQ(buffer, unannounced.body);
}

TEST_F(HttpClientTest, AppendsToWhatTheBufferHolds) {
    buffer = "kept|";
    server.setResponse("/page", HttpResponse::ok("body"));
    EXPECT_EQ(getError(server.url("/page")), "");
    EXPECT_EQ(buffer, "kept|body");
}

TEST_F(HttpClientTest, BodyBrokenOffKeepsWhatArrived) {
    HttpResponse cut = HttpResponse::ok(QByteArray(100000, 'a') + QByteArray(100000, 'b'));
    cut.cutAfter = 100000;
    server.setResponse("/cut", cut);
    EXPECT_EQ(getError(server.url("/cut")), "");
    EXPECT_EQ(buffer, QByteArray(100000, 'a'));
}

TEST_F(HttpClientTest, FailuresRaiseAndLeaveTheClientReady) {
    server.setResponse("/gone", HttpResponse::error(404, "Not Found"));
    server.setResponse("/teapot", HttpResponse::error(418, "I'm a teapot"));
    server.setResponse("/fails", HttpResponse::error(500, "Internal Server Error"));
    server.setResponse("/closed", HttpResponse::closeWithoutAnswer());
    server.setResponse("/loop", HttpResponse::redirect("/loop"));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/page").arg(closedPort());
    struct Case {
        const char *name;
        QString url;
        QString message;
    };
    const Case cases[] = {
        {"404 gives the reason phrase", server.url("/gone"), "Not Found"},
        {"any reason phrase", server.url("/teapot"), "I'm a teapot"},
        {"500", server.url("/fails"), "Internal Server Error"},
        {"unknown path", server.url("/nothing-here"), "Not Found"},
        {"closed without answering", server.url("/closed"),
         "The server at 127.0.0.1 closed the connection without answering"},
        {"refused", refused,
         QStringLiteral("The connection to 127.0.0.1:%1 was refused").arg(QUrl(refused).port())},
        {"invalid host", "http://-solvano.invalid/page",
         "The address 'http://-solvano.invalid/page' is not valid"},
        {"empty address", "", "No address to download from"},
        {"no host", "http://", "The address 'http://' names no host"},
        {"no host, only a path", "http:///quotes.txt",
         "The address 'http:///quotes.txt' names no host"},
        {"ftp", "ftp://127.0.0.1/quotes.txt",
         "Only http:// and https:// addresses can be downloaded: 'ftp://127.0.0.1/quotes.txt'"},
        {"file", "file:///etc/hostname",
         "Only http:// and https:// addresses can be downloaded: 'file:///etc/hostname'"},
        {"no scheme", "127.0.0.1/quotes.txt",
         "Only http:// and https:// addresses can be downloaded: '127.0.0.1/quotes.txt'"},
        {"endless redirects", server.url("/loop"), "Too many redirects"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        buffer.clear();
        EXPECT_EQ(getError(c.url), c.message);
        EXPECT_FALSE(client.isBusy());
        expectUsableAgain();
        client.setReceiveBuffer(&buffer);
    }
}

TEST_F(HttpClientTest, UppercaseSchemeIsAccepted) {
    server.setResponse("/page", HttpResponse::ok("body"));
    EXPECT_EQ(getError(server.url("/page").replace("http:", "HTTP:")), "");
    EXPECT_EQ(buffer, "body");
}

TEST_F(HttpClientTest, FollowsRedirects) {
    server.setResponse("/old", HttpResponse::redirect("/moved", 301));
    server.setResponse("/moved", HttpResponse::redirect(server.url("/new").toLatin1(), 302));
    server.setResponse("/new", HttpResponse::ok("arrived"));
    EXPECT_EQ(getError(server.url("/old")), "");
    EXPECT_EQ(buffer, "arrived");
    // Qt may send a request twice when it meets a closed kept-alive connection.
    EXPECT_EQ(server.requestTargets().first(), "/old");
    EXPECT_TRUE(server.requestTargets().contains("/moved"));
    EXPECT_EQ(server.requestTargets().last(), "/new");
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
    server.setResponse("/silent", HttpResponse::staySilent());
    client.setSilenceTimeoutMs(200);
    EXPECT_EQ(getError(server.url("/silent")),
              "The server at 127.0.0.1 sent nothing for 0.2 seconds");
    expectUsableAgain();
}

// Data arriving more often than the silence time-out keeps the download alive
// even when the whole takes longer.
TEST_F(HttpClientTest, SlowButSteadyBodyIsNoTimeOut) {
    HttpResponse slow = HttpResponse::ok("0123456789");
    slow.trickleBytes = 1;
    slow.trickleIntervalMs = 40;
    server.setResponse("/slow", slow);
    client.setSilenceTimeoutMs(250);
    EXPECT_EQ(getError(server.url("/slow")), "");
    EXPECT_EQ(buffer, "0123456789");
}

TEST_F(HttpClientTest, SecondGetWhileBusyIsRefusedAndTheFirstCompletes) {
    HttpResponse slow = HttpResponse::ok("first download body");
    slow.trickleBytes = 4;
    slow.trickleIntervalMs = 30;
    server.setResponse("/slow", slow);
    server.setResponse("/other", HttpResponse::ok("second"));

    QByteArray secondBuffer;
    QString refusal;
    bool busyMeanwhile = false;
    // Fires inside the first get(), as a second Ok click would.
    QTimer::singleShot(40, &client, [&] {
        busyMeanwhile = client.isBusy();
        client.setReceiveBuffer(&secondBuffer);
        client.setUrl(server.url("/other"));
        try {
            client.get();
        } catch (const HttpError &error) {
            refusal = error.message();
        }
    });
    EXPECT_EQ(getError(server.url("/slow")), "");

    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(refusal, "The HTTP client is busy with another download");
    EXPECT_EQ(buffer, "first download body");
    EXPECT_TRUE(secondBuffer.isEmpty());
    EXPECT_FALSE(server.requestTargets().contains("/other"));
    expectUsableAgain();
}

// A configured proxy gets the request with the full address; the host in it
// is never resolved or contacted.
TEST_F(HttpClientTest, ProxyHostIsUsedWhenSet) {
    server.setResponse("/quotes.txt", HttpResponse::ok("via proxy"));
    client.setProxy("127.0.0.1");
    client.setProxyPort(QString::number(server.port()));
    EXPECT_EQ(getError("http://solvano.invalid/quotes.txt"), "");
    EXPECT_EQ(buffer, "via proxy");
    EXPECT_EQ(server.requestTargets(), QList<QByteArray>{"http://solvano.invalid/quotes.txt"});
}

} // namespace
} // namespace solvano
