// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <stdexcept>

namespace solvano::test {
namespace {

// The path and query a request names, also when it came as a full URL
// (as sent to a proxy).
QString pathOf(const QByteArray &target) {
    if (target.startsWith('/'))
        return QString::fromLatin1(target);
    const QUrl url(QString::fromLatin1(target));
    return url.path(QUrl::FullyEncoded) +
           (url.hasQuery() ? QLatin1Char('?') + url.query(QUrl::FullyEncoded) : QString());
}

// Builds everything up to and including the blank line. The length is taken from the whole body,
// so a body cut short by cutAfter still announces its full size.
QByteArray head(const HttpResponse &response) {
    QByteArray text =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto &[name, value] : response.headers)
        text += name + ": " + value + "\r\n";
    // announcedLength goes out unchecked in place of the real size; without either, the client can
    // tell the end of the body only by the close.
    if (response.announceLength)
        text += "Content-Length: " +
                (response.announcedLength.isEmpty() ? QByteArray::number(response.body.size())
                                                    : response.announcedLength) +
                "\r\n";
    text += "Connection: close\r\n\r\n";
    return text;
}

} // namespace

HttpResponse HttpResponse::ok(const QByteArray &body) {
    HttpResponse response;
    response.body = body;
    return response;
}

HttpResponse HttpResponse::error(int status, const QByteArray &reason) {
    HttpResponse response;
    response.status = status;
    response.reason = reason;
    response.body = "<html><body>" + reason + "</body></html>";
    return response;
}

HttpResponse HttpResponse::redirect(const QByteArray &location, int status) {
    HttpResponse response;
    response.status = status;
    response.reason = "Found";
    response.headers = {{"Location", location}};
    return response;
}

HttpResponse HttpResponse::closeWithoutAnswer() {
    HttpResponse response;
    response.behaviour = Behaviour::CloseWithoutAnswer;
    return response;
}

HttpResponse HttpResponse::staySilent() {
    HttpResponse response;
    response.behaviour = Behaviour::StaySilent;
    return response;
}

// With a length of "100" and a body of 10 bytes, the client gets 10 bytes and then a close, 90
// short of what it was told.
HttpResponse HttpResponse::announcing(const QByteArray &length, const QByteArray &body) {
    HttpResponse response = ok(body);
    response.announcedLength = length;
    return response;
}

// The piece is kept as the body, which stream() or trickle() repeats. No length is announced,
// since the body has none.
HttpResponse HttpResponse::endlessBody(const QByteArray &piece) {
    HttpResponse response = ok(piece);
    response.announceLength = false;
    response.endless = true;
    return response;
}

HttpResponse HttpResponse::headerFlood(qsizetype bytes, const QByteArray &body) {
    HttpResponse response = ok(body);
    const QByteArray value(100, 'f');
    // The 4 counts the ": " and "\r\n" that head() adds to each header. For 1000 bytes, lines of 9
    // + 100 + 4 = 113 bytes are added until the ninth brings the sum to 1017, so the total passes
    // `bytes` by less than one line. Zero adds no header.
    for (qsizetype sent = 0, n = 0; sent < bytes; ++n) {
        const QByteArray name = "X-Flood-" + QByteArray::number(n);
        response.headers.append({name, value});
        sent += name.size() + value.size() + 4;
    }
    return response;
}

HttpResponse HttpResponse::trickling(const QByteArray &body, qsizetype pieceBytes, int intervalMs) {
    HttpResponse response = ok(body);
    response.trickleBytes = pieceBytes;
    response.trickleIntervalMs = intervalMs;
    return response;
}

// Sets both endless and trickleBytes; answer() looks at trickleBytes first, so the body goes
// through trickle() and is refilled there.
HttpResponse HttpResponse::tricklingForEver(const QByteArray &piece, int intervalMs) {
    HttpResponse response = endlessBody(piece);
    response.trickleBytes = 1;
    response.trickleIntervalMs = intervalMs;
    return response;
}

HttpResponse HttpResponse::delayed(HttpResponse response, int delayMs) {
    response.answerDelayMs = delayMs;
    return response;
}

LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent), server_(new QTcpServer(this)) {
    if (!server_->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the local HTTP server cannot listen on 127.0.0.1");
    connect(server_, &QTcpServer::newConnection, this, &LocalHttpServer::acceptConnections);
}

LocalHttpServer::~LocalHttpServer() = default;

quint16 LocalHttpServer::port() const {
    return server_->serverPort();
}

QString LocalHttpServer::url(const QString &path) const {
    // The path is filled in last, so percent escapes in it, such as "%20", are left as they are.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

// The key must equal what pathOf() makes of the target, query included. Setting a path again
// replaces its response for requests read from then on.
void LocalHttpServer::setResponse(const QString &path, const HttpResponse &response) {
    responses_.insert(path, response);
}

QList<QByteArray> LocalHttpServer::requestTargets() const {
    return requestTargets_;
}

void LocalHttpServer::acceptConnections() {
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

void LocalHttpServer::readRequest(QTcpSocket *socket) {
    // The request head may arrive in pieces; it is kept on the socket until whole.
    QByteArray received = socket->property("request").toByteArray() + socket->readAll();
    if (!received.contains("\r\n\r\n")) {
        socket->setProperty("request", received);
        return;
    }
    socket->setProperty("request", QVariant());
    // Only the first request on a connection is answered; whatever the client sends later starts
    // nothing.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
    const QByteArray target = requestLine.value(1);
    requestTargets_.append(target);
    // This is a copy, so a later setResponse() does not change an answer that is delayed or still
    // being sent.
    const HttpResponse response =
        responses_.value(pathOf(target), HttpResponse::error(404, "Not Found"));
    // With the socket as its context, the timer's call is dropped if the client leaves and the
    // socket is deleted first. The same holds for the timer in trickle().
    if (response.answerDelayMs > 0)
        QTimer::singleShot(response.answerDelayMs, socket,
                           [this, socket, response] { answer(socket, response); });
    else
        answer(socket, response);
}

void LocalHttpServer::answer(QTcpSocket *socket, const HttpResponse &response) {
    switch (response.behaviour) {
    case HttpResponse::Behaviour::CloseWithoutAnswer:
        socket->disconnectFromHost();
        return;
    case HttpResponse::Behaviour::StaySilent:
        return;
    case HttpResponse::Behaviour::Answer:
        break;
    }
    // A cutAfter of 0 sends no body at all, while a negative one leaves it whole. With a 10-byte
    // body and cutAfter 4, the head says 10 and 4 bytes follow.
    const QByteArray body =
        response.cutAfter >= 0 ? response.body.left(response.cutAfter) : response.body;
    socket->write(head(response));
    // This has to come before the endless check: a response can be both, and stream() would send
    // whole pieces without pauses.
    if (response.trickleBytes > 0) {
        trickle(socket, response, body);
        return;
    }
    if (response.endless) {
        stream(socket, response.body);
        return;
    }
    socket->write(body);
    finish(socket, response);
}

// disconnectFromHost() sends what is still queued before closing, so it may be called straight
// after a write. With keepOpen the client has to close the connection.
void LocalHttpServer::finish(QTcpSocket *socket, const HttpResponse &response) {
    if (!response.keepOpen)
        socket->disconnectFromHost();
}

// Sends one piece and hands the remainder to a timer that calls this method again. A body of 10
// bytes in pieces of 4 goes out as 4, 4 and 2; the call after that finds nothing left and
// finishes, one interval after the last piece.
void LocalHttpServer::trickle(QTcpSocket *socket, const HttpResponse &response, QByteArray rest) {
    // The refill comes before the check for the end, so an endless body never reaches finish()
    // unless the body itself is empty.
    if (rest.isEmpty() && response.endless)
        rest = response.body;
    if (rest.isEmpty()) {
        finish(socket, response);
        return;
    }
    socket->write(rest.left(response.trickleBytes));
    QTimer::singleShot(response.trickleIntervalMs, socket,
                       [this, socket, response, rest = rest.mid(response.trickleBytes)] {
                           trickle(socket, response, rest);
                       });
}

// Keeps a few pieces queued and adds one whenever the client has taken one,
// until the client goes away.
void LocalHttpServer::stream(QTcpSocket *socket, const QByteArray &piece) {
    // With nothing to repeat, only the head is sent and the connection stays open until the client
    // closes it.
    if (piece.isEmpty())
        return;
    // The queue is measured before each write, so it stays below five pieces: under 320 KiB for
    // the default piece of 64 KiB. The state check ends the loop once the connection is closing or
    // gone.
    const auto topUp = [socket, piece] {
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 4 * piece.size())
            socket->write(piece);
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    // The first pieces have to be queued here; from then on bytesWritten keeps the sending going.
    topUp();
}

} // namespace solvano::test
