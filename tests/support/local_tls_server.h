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

// A self-signed certificate and its key, made with the openssl tool in
// `folder` for the host name or IP address `host`.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
};
TestCertificate makeTestCertificate(const QString &folder, const QString &host);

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
