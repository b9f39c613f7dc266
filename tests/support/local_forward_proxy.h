// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A forward HTTP proxy on 127.0.0.1 for tests. It reaches only the hosts it
// is told about, each at a port on 127.0.0.1, so an address such as
// http://rates.solvano.invalid/quotes.txt can be read through it and in no
// other way. Like the local servers it runs on the calling thread.
namespace solvano::test {

class LocalForwardProxy : public QObject {
    Q_OBJECT
public:
    explicit LocalForwardProxy(QObject *parent = nullptr); // any free port
    ~LocalForwardProxy() override;

    quint16 port() const;
    QString address() const; // "http://127.0.0.1:<port>"

    // Requests for `host` go to 127.0.0.1:`port`; any other host gets
    // 502 Bad Gateway.
    void route(const QString &host, quint16 port);

    // The request targets it was asked for, as received (full addresses).
    QList<QByteArray> requestTargets() const { return requestTargets_; }

private:
    void acceptConnections();
    void readRequest(QTcpSocket *client);
    void forward(QTcpSocket *client, quint16 port, const QByteArray &request);

    QTcpServer *server_;
    QHash<QString, quint16> routes_;
    QList<QByteArray> requestTargets_;
};

} // namespace solvano::test
