// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A scriptable HTTP/1.1 server on 127.0.0.1 for tests. It runs on the calling
// thread, so it answers whenever that thread processes events, for instance
// while a test waits for a download (support/download_wait.h). Every answer
// closes its connection unless the response says keepOpen.
namespace solvano::test {

struct HttpResponse {
    enum class Behaviour {
        Answer,             // status line, headers, then the body (maybe trickled or cut)
        CloseWithoutAnswer, // read the request, close the connection
        StaySilent,         // read the request, send nothing, keep the connection open
    };

    Behaviour behaviour = Behaviour::Answer;
    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Content-Length announces the whole body unless announceLength is false
    // (the body then ends where the connection closes); with cutAfter >= 0
    // only that many body bytes are sent before the connection is closed.
    bool announceLength = true;
    qsizetype cutAfter = -1;
    // With trickleBytes > 0 the body goes out in pieces of that size, one every
    // trickleIntervalMs.
    qsizetype trickleBytes = 0;
    int trickleIntervalMs = 0;

    // Hostile and broken servers.
    // Sent as the Content-Length instead of the body's size: a length that
    // lies, or a negative or absurd one. Ignored when announceLength is false.
    QByteArray announcedLength;
    // The connection stays open after the body (or what cutAfter leaves of
    // it) instead of closing.
    bool keepOpen = false;
    // The body is sent again and again until the client closes the
    // connection (trickled when trickleBytes is set). Only as much as the
    // client takes is ever queued, so the server's memory stays small.
    bool endless = false;
    // The answer starts this long after the request arrived.
    int answerDelayMs = 0;

    static HttpResponse ok(const QByteArray &body);
    static HttpResponse error(int status, const QByteArray &reason);
    static HttpResponse redirect(const QByteArray &location, int status = 302);
    static HttpResponse closeWithoutAnswer();
    static HttpResponse staySilent();
    // Content-Length: `length`, then `body`, then the connection closes.
    static HttpResponse announcing(const QByteArray &length, const QByteArray &body);
    // No Content-Length; `piece` repeated without end.
    static HttpResponse endlessBody(const QByteArray &piece = QByteArray(64 * 1024, 'x'));
    // About `bytes` of header lines before the body.
    static HttpResponse headerFlood(qsizetype bytes, const QByteArray &body);

    // Slow servers, never silent for long.
    // `body` in pieces of `pieceBytes`, one every `intervalMs`, then the
    // connection closes.
    static HttpResponse trickling(const QByteArray &body, qsizetype pieceBytes, int intervalMs);
    // `piece` again and again, one byte every `intervalMs`: never done.
    static HttpResponse tricklingForEver(const QByteArray &piece, int intervalMs = 20);
    // `response` as it is, begun `delayMs` after the request arrived.
    static HttpResponse delayed(HttpResponse response, int delayMs);
};

class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    explicit LocalHttpServer(QObject *parent = nullptr); // listens on 127.0.0.1, any free port
    ~LocalHttpServer() override;

    quint16 port() const;
    QString url(const QString &path) const; // "http://127.0.0.1:<port>" + path

    // Paths include the query ("/cgi-bin/page?x"). An unknown path gets 404 Not Found.
    void setResponse(const QString &path, const HttpResponse &response);

    // Request targets as received, in order ("/page", or a full URL when the
    // server is used as a proxy).
    QList<QByteArray> requestTargets() const;

private:
    void acceptConnections();
    void readRequest(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const HttpResponse &response);
    void trickle(QTcpSocket *socket, const HttpResponse &response, QByteArray rest);
    void stream(QTcpSocket *socket, const QByteArray &piece);
    void finish(QTcpSocket *socket, const HttpResponse &response);

    QTcpServer *server_;
    QHash<QString, HttpResponse> responses_;
    QList<QByteArray> requestTargets_;
};

} // namespace solvano::test
