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

QByteArray head(const HttpResponse &response) {
    QByteArray text =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto &[name, value] : response.headers)
        text += name + ": " + value + "\r\n";
    if (response.announceLength)
        text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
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
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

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
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
    const QByteArray target = requestLine.value(1);
    requestTargets_.append(target);
    answer(socket, responses_.value(pathOf(target), HttpResponse::error(404, "Not Found")));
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
    const QByteArray body =
        response.cutAfter >= 0 ? response.body.left(response.cutAfter) : response.body;
    socket->write(head(response));
    if (response.trickleBytes > 0) {
        trickle(socket, body, response.trickleBytes, response.trickleIntervalMs);
        return;
    }
    socket->write(body);
    socket->disconnectFromHost();
}

void LocalHttpServer::trickle(QTcpSocket *socket, QByteArray rest, qsizetype pieceBytes,
                              int intervalMs) {
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(rest.left(pieceBytes));
    QTimer::singleShot(intervalMs, socket,
                       [this, socket, rest = rest.mid(pieceBytes), pieceBytes, intervalMs] {
                           trickle(socket, rest, pieceBytes, intervalMs);
                       });
}

} // namespace solvano::test
