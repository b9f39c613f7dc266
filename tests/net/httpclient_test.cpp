// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errors.h"
#include "platform/httpclient.h"
#include "platform/tlstrust.h"
#include "support/download_wait.h"
#include "support/local_forward_proxy.h"
#include "support/local_http_server.h"
#include "support/local_tls_server.h"
#include "support/qt_printers.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <new>
#include <zlib.h>

namespace solvano {
namespace {

using test::HttpResponse;
using test::LocalForwardProxy;
using test::LocalHttpServer;
using test::LocalTlsServer;

// A client set up the way the rates window sets it up, with a silence
// time-out short enough that a fault shows as a failure rather than a hang.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        client.setReceiveBuffer(&buffer);
        client.setSilenceTimeoutMs(5000);
    }

    // The message of the failure a download of `url` ends in, whether
    // start() refuses it at once or its completion reports it later; ""
    // when the document arrived.
    QString downloadError(const QString &url) {
        client.setUrl(url);
        try {
            return test::failureMessage(test::downloadAndWait(client));
        } catch (const HttpError &error) {
            return error.message();
        }
    }

    void expectUsableAgain() {
        server.setResponse("/again", HttpResponse::ok("still working"));
        DownloadBuffer again;
        client.setReceiveBuffer(&again);
        EXPECT_EQ(downloadError(server.url("/again")), "");
        EXPECT_EQ(again.bytes(), "still working");
        EXPECT_FALSE(client.isBusy());
        client.setReceiveBuffer(&buffer);
    }

    LocalHttpServer server;
    HttpClient client;
    DownloadBuffer buffer;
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
    EXPECT_EQ(downloadError(server.url("/cgi-bin/txgi.dll?rai/T315")), "");
    EXPECT_EQ(buffer.bytes(), body);
    EXPECT_FALSE(client.isBusy());
}

// Without a length the buffer grows as the body arrives.
TEST_F(HttpClientTest, DownloadsABodyWithoutAnnouncedLength) {
    HttpResponse unannounced = HttpResponse::ok(QByteArray(500000, 'z') + "end");
    unannounced.announceLength = false;
    server.setResponse("/quotes.txt", unannounced);
    EXPECT_EQ(downloadError(server.url("/quotes.txt")), "");
    EXPECT_EQ(buffer.bytes(), unannounced.body);
}

TEST_F(HttpClientTest, AppendsToWhatTheBufferHolds) {
    buffer = DownloadBuffer("kept|");
    server.setResponse("/page", HttpResponse::ok("body"));
    EXPECT_EQ(downloadError(server.url("/page")), "");
    EXPECT_EQ(buffer.bytes(), "kept|body");
}

// zlib (windowBits 15), raw deflate (-15) or gzip (31) data.
QByteArray compressed(const QByteArray &data, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

HttpResponse encoded(const QByteArray &encoding, const QByteArray &body) {
    HttpResponse response = HttpResponse::ok(body);
    response.headers = {{"Content-Encoding", encoding}};
    return response;
}

// A compressed document arrives as it was sent, in either deflate form and gzip.
TEST_F(HttpClientTest, CompressedBodiesAreDecompressed) {
    const QByteArray document = QByteArray("1,17\n0,70\n132\n").repeated(20000);
    const struct {
        const char *encoding;
        int windowBits;
    } cases[] = {{"gzip", 31}, {"x-gzip", 31}, {"deflate", 15}, {"deflate", -15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.windowBits);
        server.setResponse("/doc", encoded(c.encoding, compressed(document, c.windowBits)));
        buffer.clear();
        EXPECT_EQ(downloadError(server.url("/doc")), "");
        EXPECT_TRUE(buffer.bytes() == document) << buffer.size();
    }
}

// A body that broke off, or is not what its headers say, is an error and
// nothing of it counts: a cut rate would read as another number.
TEST_F(HttpClientTest, BrokenBodiesAreErrors) {
    const QByteArray document = QByteArray(100000, 'a') + QByteArray(100000, 'b');
    const QByteArray gzip = compressed(document, 31);
    const QByteArray rates = "1,17\n0,70\n132\n";

    HttpResponse cut = HttpResponse::ok(document);
    cut.cutAfter = 100000;
    HttpResponse gzipCut = encoded("gzip", gzip);
    gzipCut.cutAfter = gzip.size() / 2;
    HttpResponse gzipTruncated = encoded("gzip", gzip.left(gzip.size() - 8));
    QByteArray corrupt = compressed(document, 15);
    corrupt.replace(2, 40, QByteArray(40, '\xff'));
    const HttpResponse deflateCorrupt = encoded("deflate", corrupt);
    const HttpResponse gzipGarbage = encoded("gzip", "not gzip at all");
    const HttpResponse brotli = encoded("br", "\x1b\x03");

    server.setResponse("/cut", cut);
    server.setResponse("/lying", HttpResponse::announcing("1000", rates));
    server.setResponse("/gzip-cut", gzipCut);
    server.setResponse("/gzip-truncated", gzipTruncated);
    server.setResponse("/deflate-corrupt", deflateCorrupt);
    server.setResponse("/gzip-garbage", gzipGarbage);
    server.setResponse("/br", brotli);
    const struct {
        const char *path;
        QString message;
    } cases[] = {
        {"/cut", "The connection to 127.0.0.1 broke after 100000 of 200000 bytes"},
        {"/lying", "The connection to 127.0.0.1 broke after 14 of 1000 bytes"},
        {"/gzip-cut",
         QStringLiteral("The connection to 127.0.0.1 broke after %1 bytes").arg(gzip.size() / 2)},
        {"/gzip-truncated",
         QStringLiteral("The connection to 127.0.0.1 broke after %1 bytes").arg(gzip.size() - 8)},
        {"/deflate-corrupt", "Decompression failed: invalid stored block lengths"},
        {"/gzip-garbage", "Decompression failed: incorrect header check"},
        {"/br", "The server at 127.0.0.1 sent the document in an encoding this program cannot "
                "read (br)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        buffer.clear();
        EXPECT_EQ(downloadError(server.url(c.path)), c.message);
        EXPECT_FALSE(client.isBusy());
        expectUsableAgain();
    }
}

// Only a final 200 is a document; a followed redirect leads to one.
TEST_F(HttpClientTest, StatusesOtherThan200AreNoDocument) {
    for (const int status : {103, 102, 201, 204, 206, 300, 304, 305}) {
        SCOPED_TRACE(status);
        HttpResponse answer = HttpResponse::ok(status == 204 || status == 304 ? "" : "x");
        answer.status = status;
        answer.reason = "Whatever";
        answer.announceLength = status >= 200;
        server.setResponse("/status", answer);
        buffer.clear();
        EXPECT_EQ(
            downloadError(server.url("/status")),
            status < 200
                ? QStringLiteral("The server at 127.0.0.1 sent no final answer (status %1)")
                      .arg(status)
                : QStringLiteral("The server at 127.0.0.1 answered with status %1, not a document")
                      .arg(status));
        EXPECT_TRUE(buffer.isEmpty());
        expectUsableAgain();
    }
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
        {"endless redirects", server.url("/loop"),
         "The server at 127.0.0.1 redirected more than 5 times"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        buffer.clear();
        EXPECT_EQ(downloadError(c.url), c.message);
        EXPECT_FALSE(client.isBusy());
        expectUsableAgain();
        client.setReceiveBuffer(&buffer);
    }
}

TEST_F(HttpClientTest, UppercaseSchemeIsAccepted) {
    server.setResponse("/page", HttpResponse::ok("body"));
    EXPECT_EQ(downloadError(server.url("/page").replace("http:", "HTTP:")), "");
    EXPECT_EQ(buffer.bytes(), "body");
}

TEST_F(HttpClientTest, FollowsRedirects) {
    server.setResponse("/old", HttpResponse::redirect("/moved", 301));
    server.setResponse("/moved", HttpResponse::redirect(server.url("/new").toLatin1(), 302));
    server.setResponse("/new", HttpResponse::ok("arrived"));
    EXPECT_EQ(downloadError(server.url("/old")), "");
    EXPECT_EQ(buffer.bytes(), "arrived");
    // Qt may send a request twice when it meets a closed kept-alive connection.
    EXPECT_EQ(server.requestTargets().first(), "/old");
    EXPECT_TRUE(server.requestTargets().contains("/moved"));
    EXPECT_EQ(server.requestTargets().last(), "/new");
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
    server.setResponse("/silent", HttpResponse::staySilent());
    client.setSilenceTimeoutMs(200);
    EXPECT_EQ(downloadError(server.url("/silent")),
              "The server at 127.0.0.1 sent nothing for 0.2 seconds");
    expectUsableAgain();
}

// Data arriving more often than the silence time-out keeps the download alive
// even when the whole takes longer.
TEST_F(HttpClientTest, SlowButSteadyBodyIsNoTimeOut) {
    server.setResponse("/slow", HttpResponse::trickling("0123456789", 1, 40));
    client.setSilenceTimeoutMs(250);
    EXPECT_EQ(downloadError(server.url("/slow")), "");
    EXPECT_EQ(buffer.bytes(), "0123456789");
}

// What a download started by hand reported: how often `done` was called and
// the message of its failure ("" for none).
struct Completions {
    int calls = 0;
    QString error;
    HttpClient::Completion recorder() {
        return [this](std::exception_ptr failure) {
            ++calls;
            error = test::failureMessage(failure);
        };
    }
};

// start() returns before the body arrives; the body comes in while the
// caller's own event loop turns, and the end is reported from there, once.
TEST_F(HttpClientTest, StartReturnsAtOnceAndReportsTheEndFromTheEventLoop) {
    server.setResponse("/slow", HttpResponse::trickling("0123456789", 1, 20));
    Completions completions;
    client.setUrl(server.url("/slow"));
    client.start(completions.recorder());
    EXPECT_EQ(completions.calls, 0) << "reported inside start()";
    EXPECT_TRUE(client.isBusy());
    EXPECT_TRUE(buffer.isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !buffer.isEmpty(); }, 10000));
    EXPECT_LT(buffer.size(), 10);
    EXPECT_TRUE(client.isBusy());
    EXPECT_EQ(completions.calls, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return completions.calls > 0; }, 10000));
    EXPECT_EQ(completions.error, "");
    EXPECT_EQ(buffer.bytes(), "0123456789");
    EXPECT_FALSE(client.isBusy());
    expectUsableAgain();
    EXPECT_EQ(completions.calls, 1);
}

// What cannot start is refused at once and never reported: a bad address,
// or a second download while one runs, as a second Ok would ask. The running
// download keeps its own address and buffer and ends as it would have.
TEST_F(HttpClientTest, WhatCannotStartIsRefusedAtOnceAndTheRunningDownloadCompletes) {
    Completions refused;
    client.setUrl("ftp://127.0.0.1/quotes.txt");
    EXPECT_THROW(client.start(refused.recorder()), HttpError);
    EXPECT_FALSE(client.isBusy());

    server.setResponse("/slow", HttpResponse::trickling("first download body", 4, 30));
    server.setResponse("/other", HttpResponse::ok("second"));
    Completions first;
    client.setUrl(server.url("/slow"));
    client.start(first.recorder());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !buffer.isEmpty(); }, 10000));
    ASSERT_TRUE(client.isBusy());

    DownloadBuffer secondBuffer;
    client.setReceiveBuffer(&secondBuffer);
    client.setUrl(server.url("/other"));
    try {
        client.start(refused.recorder());
        ADD_FAILURE() << "a second start while busy";
    } catch (const HttpError &error) {
        EXPECT_EQ(error.message(), "The HTTP client is busy with another download");
    }

    ASSERT_TRUE(QTest::qWaitFor([&] { return first.calls > 0; }, 10000));
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(buffer.bytes(), "first download body");
    EXPECT_TRUE(secondBuffer.isEmpty());
    EXPECT_FALSE(server.requestTargets().contains("/other"));
    expectUsableAgain();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(refused.calls, 0);
}

// Aborted, a download reports nothing, ever, reads no further and leaves the
// client ready at once. Its time-outs are shorter than the next download
// lasts, so they would have fired by the time it ends were they still set.
TEST_F(HttpClientTest, AnAbortedDownloadReportsNothing) {
    server.setResponse("/slow", HttpResponse::trickling("0123456789", 1, 20));
    client.setSilenceTimeoutMs(100);
    client.setOverallTimeoutMs(150);
    Completions aborted;
    client.setUrl(server.url("/slow"));
    client.start(aborted.recorder());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !buffer.isEmpty(); }, 10000));
    client.abort();
    EXPECT_FALSE(client.isBusy());
    const QByteArray readBeforeTheAbort = buffer.bytes();

    client.setSilenceTimeoutMs(5000);
    client.setOverallTimeoutMs(120000);
    DownloadBuffer next;
    client.setReceiveBuffer(&next);
    EXPECT_EQ(downloadError(server.url("/slow")), "");
    EXPECT_EQ(next.bytes(), "0123456789");
    EXPECT_EQ(aborted.calls, 0);
    EXPECT_EQ(buffer.bytes(), readBeforeTheAbort);
    client.setReceiveBuffer(&buffer);
    expectUsableAgain();
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LocalTlsServer untrusted(test::makeTestCertificate(folder.path(), "127.0.0.1"));
    trustForTests({});
    EXPECT_EQ(downloadError(untrusted.url("/rates.xml")),
              "The certificate of 127.0.0.1 is not trusted: it is not signed by an authority "
              "this system trusts");
    EXPECT_TRUE(buffer.isEmpty());
    expectUsableAgain();
}

// An environment variable set, or unset, for one test and restored after it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value, bool set = true)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

// The client takes the system's proxy, here the environment's, in either
// spelling of the variable: the proxy gets the full address and is the only
// way to the host, which is never resolved. Loopback addresses are still
// reached directly.
TEST_F(HttpClientTest, TheSystemProxyIsUsed) {
    LocalForwardProxy proxy;
    proxy.route("rates.solvano.invalid", server.port());
    server.setResponse("/quotes.txt", HttpResponse::ok("through the system's proxy"));
    for (const char *variable : {"http_proxy", "HTTP_PROXY"}) {
        SCOPED_TRACE(variable);
        const ScopedEnvironment httpProxy("http_proxy", {}, false);
        const ScopedEnvironment upperHttpProxy("HTTP_PROXY", {}, false);
        const ScopedEnvironment noProxy("no_proxy", {}, false);
        const ScopedEnvironment upperNoProxy("NO_PROXY", {}, false);
        const ScopedEnvironment chosen(variable, proxy.address().toLatin1());
        const qsizetype proxiedBefore = proxy.requestTargets().size();
        const qsizetype servedBefore = server.requestTargets().size();

        buffer.clear();
        EXPECT_EQ(downloadError("http://rates.solvano.invalid/quotes.txt"), "");
        EXPECT_EQ(buffer.bytes(), "through the system's proxy");
        EXPECT_EQ(proxy.requestTargets().mid(proxiedBefore),
                  QList<QByteArray>{"http://rates.solvano.invalid/quotes.txt"});
        EXPECT_EQ(server.requestTargets().mid(servedBefore), QList<QByteArray>{"/quotes.txt"});

        buffer.clear();
        EXPECT_EQ(downloadError(server.url("/quotes.txt")), "");
        EXPECT_EQ(buffer.bytes(), "through the system's proxy");
        EXPECT_EQ(proxy.requestTargets().size(), proxiedBefore + 1)
            << "a loopback address went through the proxy";
    }
}

// A download that fails at the proxy names the proxy, not the server it was
// to reach: the proxy's host is what the user has to look at. A proxy's own
// report about the server (through an https tunnel) still names the server,
// and a loopback address, reached directly, is never the proxy's fault.
TEST_F(HttpClientTest, AFailingProxyIsNamedAsTheProxy) {
    // An https request asks the proxy for "CONNECT rates.solvano.invalid:443",
    // which these proxies know by the path "443".
    LocalHttpServer closing;
    closing.setResponse("/quotes.txt", HttpResponse::closeWithoutAnswer());
    LocalHttpServer asking;
    HttpResponse askForPassword = HttpResponse::error(407, "Proxy Authentication Required");
    askForPassword.headers.append(
        QPair<QByteArray, QByteArray>("Proxy-Authenticate", "Basic realm=\"rates\""));
    asking.setResponse("/quotes.txt", askForPassword);
    asking.setResponse("443", askForPassword);
    LocalHttpServer knowingNoServer; // 404 to every CONNECT: the server's name is unknown
    const auto proxyAt = [](quint16 port) {
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    };
    const QString deadProxy = proxyAt(closedPort());
    const QString plain = QStringLiteral("http://rates.solvano.invalid/quotes.txt");
    const QString tls = QStringLiteral("https://rates.solvano.invalid/quotes.txt");
    const QString loopback = QStringLiteral("http://127.0.0.1:%1/quotes.txt").arg(closedPort());

    struct Case {
        const char *name;
        QString proxy;
        QString url;
        QString message;
        bool onlyTheStart; // the rest is Qt's own text, which differs between versions
    };
    const Case cases[] = {
        {"nothing listens at the proxy's port", deadProxy, plain,
         "The proxy 127.0.0.1 refused the connection", false},
        {"https, nothing listens at the proxy's port", deadProxy, tls, "The proxy 127.0.0.1 ",
         true},
        {"the proxy closes without answering", proxyAt(closing.port()), plain,
         "The proxy 127.0.0.1 closed the connection without answering", false},
        {"the proxy asks for a password", proxyAt(asking.port()), plain,
         "The proxy 127.0.0.1 asks for a user name and password", false},
        {"https, the proxy asks for a password", proxyAt(asking.port()), tls,
         "The proxy 127.0.0.1 asks for a user name and password", false},
        {"https, the proxy cannot find the server", proxyAt(knowingNoServer.port()), tls,
         "The host rates.solvano.invalid could not be found", false},
        {"a loopback address, reached directly", deadProxy, loopback,
         QStringLiteral("The connection to %1 was refused").arg(QUrl(loopback).authority()), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnvironment httpProxy("http_proxy", c.proxy.toLatin1());
        const ScopedEnvironment httpsProxy("https_proxy", c.proxy.toLatin1());
        const ScopedEnvironment upperHttpProxy("HTTP_PROXY", {}, false);
        const ScopedEnvironment upperHttpsProxy("HTTPS_PROXY", {}, false);
        const ScopedEnvironment noProxy("no_proxy", {}, false);
        const ScopedEnvironment upperNoProxy("NO_PROXY", {}, false);
        buffer.clear();
        const QString error = downloadError(c.url);
        if (c.onlyTheStart)
            EXPECT_TRUE(error.startsWith(c.message)) << error.toStdString();
        else
            EXPECT_EQ(error, c.message);
        EXPECT_TRUE(buffer.isEmpty());
        EXPECT_FALSE(client.isBusy());
    }
}

// ---- Hostile and broken servers: every case ends in a clear error or in the
// body as the rules below say, never in a crash, a hang or unbounded memory,
// and the client is ready for the next download.

// Warnings Qt prints while a test runs: an exception thrown through Qt's
// event loop shows as "Throwing exceptions from an event handler is not
// supported in Qt".
class QtWarnings {
public:
    QtWarnings() {
        messages().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &message) {
                if (type != QtDebugMsg && type != QtInfoMsg)
                    messages() << message;
            });
    }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QStringList seen() const { return messages(); }

private:
    static QStringList &messages() {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous_;
};

class HostileServerTest : public HttpClientTest {
protected:
    static constexpr qint64 limit = 64 * 1024; // "64 KB"

    HostileServerTest() { client.setSizeLimit(limit); }
    ~HostileServerTest() override { DownloadBuffer::setAllocationHookForTesting({}); }

    QString tooLarge(const QString &path, const QString &size = QStringLiteral("64 KB")) const {
        return QStringLiteral("The document at %1 is larger than %2").arg(server.url(path), size);
    }

    QtWarnings warnings;
};

TEST_F(HostileServerTest, BoundsOfAWindowsClient) {
    const HttpClient fresh;
    EXPECT_EQ(kMaxDocumentBytes, 64 * 1024 * 1024);
    EXPECT_EQ(fresh.sizeLimit(), kMaxDocumentBytes);
    EXPECT_EQ(fresh.silenceTimeoutMs(), 30000);
    EXPECT_EQ(fresh.overallTimeoutMs(), 120000);
    EXPECT_EQ(HttpClient::maxRedirects, 5);
}

// 200 GB announced, ten bytes sent and the connection left open: refused at
// the headers with the real limit, nothing reserved, nothing read.
TEST_F(HostileServerTest, HugeAnnouncedLengthIsRefusedAtTheHeaders) {
    client.setSizeLimit(kMaxDocumentBytes);
    HttpResponse huge = HttpResponse::announcing("200000000000", "ten bytes!");
    huge.keepOpen = true;
    server.setResponse("/huge", huge);
    EXPECT_EQ(downloadError(server.url("/huge")), tooLarge("/huge", "64 MB"));
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_LT(buffer.bytes().capacity(), 1024 * 1024);
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join('\n').toStdString();
    expectUsableAgain();
}

TEST_F(HostileServerTest, AnnouncedLengthOneOverTheLimitIsRefused) {
    server.setResponse("/over", HttpResponse::ok(QByteArray(limit + 1, 'o')));
    EXPECT_EQ(downloadError(server.url("/over")), tooLarge("/over"));
    EXPECT_TRUE(buffer.isEmpty());
    expectUsableAgain();
}

// A document of exactly the limit is read whole, announced or not, also when
// the buffer already holds something: the limit is the document's.
TEST_F(HostileServerTest, DocumentOfExactlyTheLimitIsReadWhole) {
    const QByteArray body(limit, 'L');
    HttpResponse unannounced = HttpResponse::ok(body);
    unannounced.announceLength = false;
    server.setResponse("/announced", HttpResponse::ok(body));
    server.setResponse("/unannounced", unannounced);
    for (const char *path : {"/announced", "/unannounced"}) {
        SCOPED_TRACE(path);
        buffer = DownloadBuffer("kept|");
        EXPECT_EQ(downloadError(server.url(path)), "");
        EXPECT_TRUE(buffer.bytes() == "kept|" + body) << buffer.size();
    }
}

TEST_F(HostileServerTest, BodyOverTheLimitWithoutLengthIsAbandoned) {
    HttpResponse over = HttpResponse::ok(QByteArray(limit + 1, 'o'));
    over.announceLength = false;
    server.setResponse("/over", over);
    EXPECT_EQ(downloadError(server.url("/over")), tooLarge("/over"));
    EXPECT_LE(buffer.size(), limit);
    expectUsableAgain();
}

// The buffer never holds more than the limit, nor reserves more.
TEST_F(HostileServerTest, EndlessBodyIsAbandonedAtTheLimit) {
    server.setResponse("/endless", HttpResponse::endlessBody());
    EXPECT_EQ(downloadError(server.url("/endless")), tooLarge("/endless"));
    EXPECT_LE(buffer.size(), limit);
    EXPECT_LE(buffer.bytes().capacity(), limit);
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join('\n').toStdString();
    expectUsableAgain();
}

// The same with the real bound: an endless body costs at most 64 MiB.
TEST_F(HostileServerTest, EndlessBodyStopsAtTheRealLimit) {
    client.setSizeLimit(kMaxDocumentBytes);
    server.setResponse("/endless", HttpResponse::endlessBody(QByteArray(1024 * 1024, 'e')));
    EXPECT_EQ(downloadError(server.url("/endless")), tooLarge("/endless", "64 MB"));
    EXPECT_LE(buffer.size(), kMaxDocumentBytes);
    EXPECT_LE(buffer.bytes().capacity(), kMaxDocumentBytes);
    EXPECT_GT(buffer.size(), kMaxDocumentBytes - 2 * 1024 * 1024);
}

// The announced length is a hint: negative, absurd or unreadable, it
// reserves nothing beyond the limit and the body rules hold.
TEST_F(HostileServerTest, AbsurdAnnouncedLengthsReserveNothingBeyondTheLimit) {
    for (const char *length : {"-1", "-200000000000", "99999999999999999999999", "lots", ""}) {
        SCOPED_TRACE(length);
        HttpResponse absurd = HttpResponse::announcing(length, "hello");
        if (QByteArray(length).isEmpty())
            absurd.headers = {{"Content-Length", ""}};
        server.setResponse("/absurd", absurd);
        buffer.clear();
        const QString error = downloadError(server.url("/absurd"));
        EXPECT_TRUE(error.isEmpty() || error == tooLarge("/absurd")) << error.toStdString();
        EXPECT_LE(buffer.bytes().capacity(), limit);
        EXPECT_TRUE(buffer.bytes() == "hello" || buffer.isEmpty()) << buffer.bytes().toStdString();
        expectUsableAgain();
    }
}

// Shorter than announced with the connection left open: the silence time-out.
TEST_F(HostileServerTest, LyingLengthLeftOpenEndsInTheSilenceTimeOut) {
    HttpResponse open = HttpResponse::announcing("1000", "only this much");
    open.keepOpen = true;
    server.setResponse("/open", open);
    client.setSilenceTimeoutMs(300);
    EXPECT_EQ(downloadError(server.url("/open")),
              "The server at 127.0.0.1 sent nothing for 0.3 seconds");
    expectUsableAgain();
}

// Longer than announced: the bytes beyond the announced length are not read.
TEST_F(HostileServerTest, BytesBeyondTheAnnouncedLengthAreNotRead) {
    server.setResponse("/long", HttpResponse::announcing("5", "hello and more"));
    EXPECT_EQ(downloadError(server.url("/long")), "");
    EXPECT_EQ(buffer.bytes(), "hello");
    expectUsableAgain();
}

// A byte every 20 ms for ever keeps the silence time-out away; the overall
// deadline ends it.
TEST_F(HostileServerTest, TrickleIsAbandonedAtTheOverallDeadline) {
    server.setResponse("/trickle", HttpResponse::tricklingForEver("drip"));
    client.setSilenceTimeoutMs(5000);
    client.setOverallTimeoutMs(800);
    EXPECT_EQ(downloadError(server.url("/trickle")),
              "The download from 127.0.0.1 did not end within 0.8 seconds");
    EXPECT_FALSE(buffer.isEmpty());
    expectUsableAgain();
}

// The deadline counts from start(), across redirects: five hops of 200 ms
// each, none of them silent for long.
TEST_F(HostileServerTest, OverallDeadlineCoversRedirects) {
    for (int hop = 0; hop < 5; ++hop)
        server.setResponse(
            QStringLiteral("/slow%1").arg(hop),
            HttpResponse::delayed(
                HttpResponse::redirect(QStringLiteral("/slow%1").arg(hop + 1).toLatin1()), 200));
    server.setResponse("/slow5", HttpResponse::ok("too late"));
    client.setSilenceTimeoutMs(5000);
    client.setOverallTimeoutMs(600);
    EXPECT_EQ(downloadError(server.url("/slow0")),
              "The download from 127.0.0.1 did not end within 0.6 seconds");
    EXPECT_TRUE(buffer.isEmpty());
    expectUsableAgain();
}

TEST_F(HostileServerTest, RedirectToAnotherSchemeIsRefusedAndNothingIsRead) {
    const struct {
        const char *location;
        const char *scheme;
    } cases[] = {
        {"file:///etc/passwd", "file"},
        {"ftp://127.0.0.1/quotes.txt", "ftp"},
        {"data:text/plain,1.17%0A0.86", "data"},
        {"FILE:///etc/hostname", "file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        server.setResponse("/elsewhere", HttpResponse::redirect(c.location));
        buffer.clear();
        EXPECT_EQ(downloadError(server.url("/elsewhere")),
                  QStringLiteral("The server redirected to a %1: address, which is not allowed")
                      .arg(c.scheme));
        EXPECT_TRUE(buffer.isEmpty());
        expectUsableAgain();
    }
}

TEST_F(HostileServerTest, FiveRedirectsAreFollowedASixthIsNot) {
    for (int hop = 0; hop < 6; ++hop)
        server.setResponse(
            QStringLiteral("/hop%1").arg(hop),
            HttpResponse::redirect(QStringLiteral("/hop%1").arg(hop + 1).toLatin1()));
    server.setResponse("/hop5", HttpResponse::ok("after five"));
    server.setResponse("/hop6", HttpResponse::ok("after six"));
    EXPECT_EQ(downloadError(server.url("/hop0")), "");
    EXPECT_EQ(buffer.bytes(), "after five");

    server.setResponse("/hop5", HttpResponse::redirect("/hop6"));
    buffer.clear();
    EXPECT_EQ(downloadError(server.url("/hop0")),
              "The server at 127.0.0.1 redirected more than 5 times");
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_FALSE(server.requestTargets().contains("/hop6"));
    expectUsableAgain();
}

TEST_F(HostileServerTest, RedirectWithoutAnAddressIsAnError) {
    HttpResponse nowhere = HttpResponse::redirect("");
    nowhere.headers.clear();
    server.setResponse("/nowhere", nowhere);
    EXPECT_EQ(downloadError(server.url("/nowhere")),
              "The server at 127.0.0.1 redirected to no valid address");
    expectUsableAgain();
}

// A redirect's body is never read; an error page is thrown away and read no
// further than the limit. Endless, neither holds the download.
TEST_F(HostileServerTest, EndlessBodiesOfRedirectsAndErrorsEndCleanly) {
    HttpResponse endlessRedirect = HttpResponse::endlessBody();
    endlessRedirect.status = 302;
    endlessRedirect.reason = "Found";
    endlessRedirect.headers = {{"Location", "/target"}};
    HttpResponse endlessError = HttpResponse::endlessBody();
    endlessError.status = 503;
    endlessError.reason = "Service Unavailable";
    server.setResponse("/redirect", endlessRedirect);
    server.setResponse("/target", HttpResponse::ok("target"));
    server.setResponse("/error", endlessError);
    EXPECT_EQ(downloadError(server.url("/redirect")), "");
    EXPECT_EQ(buffer.bytes(), "target");
    buffer.clear();
    EXPECT_EQ(downloadError(server.url("/error")), "Service Unavailable");
    EXPECT_TRUE(buffer.isEmpty());
    expectUsableAgain();
}

// 1 MB of headers in 10,000 lines, then a body over the limit. Qt 6.4 reads
// a header block one byte per system call (seconds for 1 MB), drops it and
// carries on: nothing crashes or hangs and the body rules still hold. The
// client's own time-outs stay as they are in the window.
TEST_F(HostileServerTest, HeaderFloodNeitherCrashesNorHangs) {
    client.setSilenceTimeoutMs(30000);
    HttpResponse flood = HttpResponse::headerFlood(1024 * 1024, QByteArray(limit + 1, 'o'));
    flood.announceLength = false;
    server.setResponse("/flood", flood);
    EXPECT_EQ(downloadError(server.url("/flood")), tooLarge("/flood"));
    EXPECT_LE(buffer.size(), limit);
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join('\n').toStdString();
    expectUsableAgain();
}

// Out of memory while the body arrives: std::bad_alloc is the failure the
// completion gets, it never goes through Qt's event loop, and the client is
// ready again.
TEST_F(HostileServerTest, OutOfMemoryIsTheFailureNotAnExceptionInTheEventLoop) {
    HttpResponse unannounced = HttpResponse::ok(QByteArray(4096, 'u'));
    unannounced.announceLength = false;
    server.setResponse("/announced", HttpResponse::ok(QByteArray(4096, 'a')));
    server.setResponse("/unannounced", unannounced);
    for (const char *path : {"/announced", "/unannounced"}) {
        SCOPED_TRACE(path);
        int asked = 0;
        DownloadBuffer::setAllocationHookForTesting([&](qsizetype) {
            ++asked;
            return false;
        });
        buffer.clear();
        client.setUrl(server.url(path));
        const std::exception_ptr failure = test::downloadAndWait(client);
        ASSERT_TRUE(failure);
        EXPECT_THROW(std::rethrow_exception(failure), std::bad_alloc);
        DownloadBuffer::setAllocationHookForTesting({});
        EXPECT_GE(asked, 1);
        EXPECT_TRUE(buffer.isEmpty());
        EXPECT_FALSE(client.isBusy());
        expectUsableAgain();
    }
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join('\n').toStdString();
}

} // namespace
} // namespace solvano
