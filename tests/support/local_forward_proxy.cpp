// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_forward_proxy.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <stdexcept>

namespace solvano::test {

LocalForwardProxy::LocalForwardProxy(QObject *parent)
    : QObject(parent), server_(new QTcpServer(this)) {
    // The proxy itself never goes through a proxy.
    server_->setProxy(QNetworkProxy::NoProxy);
    if (!server_->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the local proxy cannot listen on 127.0.0.1");
    connect(server_, &QTcpServer::newConnection, this, &LocalForwardProxy::acceptConnections);
}

LocalForwardProxy::~LocalForwardProxy() = default;

quint16 LocalForwardProxy::port() const {
    return server_->serverPort();
}

QString LocalForwardProxy::address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

// Requests are looked up by QUrl::host(), which is in lower case, so `host` must be too. A second
// call for the same host replaces its port.
void LocalForwardProxy::route(const QString &host, quint16 port) {
    routes_.insert(host, port);
}

void LocalForwardProxy::acceptConnections() {
    while (QTcpSocket *client = server_->nextPendingConnection()) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { readRequest(client); });
    }
}

// The request head may arrive in pieces; it is kept on the socket until whole.
// Requests here have no body.
void LocalForwardProxy::readRequest(QTcpSocket *client) {
    QByteArray received = client->property("request").toByteArray() + client->readAll();
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        client->setProperty("request", received);
        return;
    }
    // One request per connection: later bytes from the client must not start a second relay.
    disconnect(client, &QTcpSocket::readyRead, this, nullptr);

    const qsizetype lineEnd = received.indexOf("\r\n");
    const QList<QByteArray> requestLine = received.left(lineEnd).split(' ');
    const QByteArray target = requestLine.value(1);
    requestTargets_.append(target);
    const QUrl url = QUrl::fromEncoded(target);
    if (!url.isValid() || !routes_.contains(url.host())) {
        client->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    // The origin server gets the path alone, and the connection closes after
    // one answer, so relaying ends when either side closes.
    const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1() +
                            (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toLatin1() : "");
    QByteArray request =
        requestLine.value(0) + ' ' + (path.isEmpty() ? "/" : path) + ' ' + requestLine.value(2);
    // The client's own connection headers are dropped, as the one added below has to be the only
    // word on it. Trimming removes the "\r" that splitting at "\n" leaves.
    for (const QByteArray &header : received.mid(lineEnd + 2, headEnd - lineEnd - 2).split('\n')) {
        const QByteArray name = header.left(header.indexOf(':')).trimmed().toLower();
        if (!name.isEmpty() && name != "connection" && name != "proxy-connection")
            request += "\r\n" + header.trimmed();
    }
    request += "\r\nConnection: close\r\n\r\n";
    forward(client, routes_.value(url.host()), request);
}

void LocalForwardProxy::forward(QTcpSocket *client, quint16 port, const QByteArray &request) {
    // As a child of the client socket, the origin socket is destroyed with it.
    auto *origin = new QTcpSocket(client);
    origin->setProxy(QNetworkProxy::NoProxy);
    // The lambda holds its own copy of the request, because the connection is made only after this
    // method has returned.
    connect(origin, &QTcpSocket::connected, client, [origin, request] { origin->write(request); });
    connect(origin, &QTcpSocket::readyRead, client,
            [origin, client] { client->write(origin->readAll()); });
    // A closing origin may report an error before it reports the close.
    const auto relayRestAndClose = [origin, client] {
        client->write(origin->readAll());
        // Bytes still queued are sent before the socket closes. If the origin could not be
        // reached, the client sees a close with no answer.
        client->disconnectFromHost();
    };
    connect(origin, &QTcpSocket::disconnected, client, relayRestAndClose);
    connect(origin, &QTcpSocket::errorOccurred, client, relayRestAndClose);
    connect(client, &QTcpSocket::disconnected, origin, [origin] { origin->abort(); });
    origin->connectToHost(QHostAddress::LocalHost, port);
}

} // namespace solvano::test
