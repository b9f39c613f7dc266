#include "local_tls_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslServer>
#include <QSslSocket>
#include <memory>
#include <stdexcept>

namespace solvano::test {
namespace {

QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

} // namespace

TestCertificate makeTestCertificate(const QString &folder, const QString &host) {
    const QDir dir(folder);
    const QString key = dir.filePath(host + QStringLiteral(".key"));
    const QString certificate = dir.filePath(host + QStringLiteral(".crt"));
    const bool isAddress = !host.isEmpty() && host.front().isDigit();
    const QString altName = (isAddress ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + host;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "1", "-subj", "/CN=" + host, "-addext",
                   "subjectAltName=" + altName, "-keyout", key, "-out", certificate});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        throw std::runtime_error("openssl req failed: " +
                                 openssl.readAllStandardError().toStdString());
    return {QSslCertificate(readFile(certificate)), QSslKey(readFile(key), QSsl::Ec)};
}

LocalTlsServer::LocalTlsServer(const TestCertificate &identity, QObject *parent)
    : QObject(parent), server_(new QSslServer(this)) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(configuration);
    if (!server_->listen(QHostAddress::LocalHost))
        throw std::runtime_error("cannot listen on 127.0.0.1");
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, &LocalTlsServer::serve);
}

LocalTlsServer::~LocalTlsServer() = default;

QString LocalTlsServer::url(const QString &path) const {
    return QStringLiteral("https://127.0.0.1:%1").arg(server_->serverPort()) + path;
}

// Answers once the request's head has arrived, then closes.
void LocalTlsServer::serve() {
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) +
                          "\r\nConnection: close\r\n\r\n" + body_);
            socket->disconnectFromHost();
        });
    }
}

} // namespace solvano::test
