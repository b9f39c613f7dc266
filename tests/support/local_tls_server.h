// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

class QSslServer;
class QTemporaryDir;

// An https server on 127.0.0.1 for tests: every request, whatever its path,
// gets the one body. Like LocalHttpServer it runs on the calling thread.
namespace solvano::test {

// A server certificate and its key for the host name or IP address `host`,
// made with the openssl tool in `folder` and signed by an authority made for
// it alone, which a test trusts or not. The certificate is valid from
// yesterday to tomorrow, or for two days in 2020 when `expired`.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
    QSslCertificate authority;
};
TestCertificate makeTestCertificate(const QString &folder, const QString &host,
                                    bool expired = false);

class LocalTlsServer : public QObject {
    Q_OBJECT
public:
    // Listens on 127.0.0.1, any free port, presenting `identity`.
    explicit LocalTlsServer(const TestCertificate &identity, QObject *parent = nullptr);
    ~LocalTlsServer() override;

    void setBody(const QByteArray &body) { body_ = body; }
    QString url(const QString &path) const; // "https://127.0.0.1:<port>" + path

private:
    void serve();

    QSslServer *server_;
    QByteArray body_;
};

} // namespace solvano::test
