// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_tls_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslServer>
#include <QSslSocket>
#include <memory>
#include <stdexcept>

namespace solvano::test {
namespace {

// Makes throwaway certificates with the openssl command and serves one fixed body over https on
// 127.0.0.1. Each certificate comes from a new authority whose files lie in a folder of their own;
// the results are read back into Qt objects, and the server presents the certificate and key while
// the test decides whether to trust the authority. Failures in reading, writing, running openssl
// or listening are thrown as std::runtime_error. Once built, the server works on signals and needs
// the thread to process events.
QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Runs in `folder`, so the arguments can use bare file names. The first argument is the openssl
// subcommand, named in the error, so the list must not be empty. A tool that cannot be started,
// takes over 30 seconds, crashes or returns non-zero ends in an exception.
void runOpenssl(const QString &folder, const QStringList &arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        throw std::runtime_error("openssl " + arguments.first().toStdString() +
                                 " failed: " + openssl.readAllStandardError().toStdString());
}

} // namespace

// The authority signs with `openssl ca`, as only it takes any dates.
TestCertificate makeTestCertificate(const QString &folder, const QString &host, bool expired) {
    const QDir dir(
        QDir(folder).filePath(host + (expired ? QStringLiteral("-expired") : QString())));
    QDir().mkpath(dir.path());
    // `openssl ca` expects its database and serial file to exist already: an empty database means
    // nothing issued so far, and 01 is the first serial number.
    writeFile(dir.filePath(QStringLiteral("index.txt")), {});
    writeFile(dir.filePath(QStringLiteral("serial")), "01\n");
    // Without copy_extensions the signed certificate would lose the subjectAltName asked for in
    // the request, and host name checks would fail. The policy asks for a common name only.
    writeFile(dir.filePath(QStringLiteral("ca.cnf")), "[ca]\ndefault_ca = own\n"
                                                      "[own]\ndatabase = index.txt\n"
                                                      "new_certs_dir = .\nserial = serial\n"
                                                      "policy = anything\ndefault_md = sha256\n"
                                                      "copy_extensions = copy\n"
                                                      "[anything]\ncommonName = supplied\n");
    // -nodes leaves the keys unencrypted, so neither openssl nor QSslKey needs a passphrase.
    const QStringList newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                "-nodes"};
    runOpenssl(dir.path(), QStringList{"req", "-x509"} + newKey +
                               QStringList{"-days", "2", "-subj", "/CN=Solvano test authority",
                                           "-keyout", "ca.key", "-out", "ca.crt"});

    const bool isAddress = !host.isEmpty() && host.front().isDigit();
    const QString altName = (isAddress ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + host;
    runOpenssl(dir.path(),
               QStringList{"req", "-new"} + newKey +
                   QStringList{"-subj", "/CN=" + host, "-addext", "subjectAltName=" + altName,
                               "-keyout", "server.key", "-out", "server.csr"});
    // UTC, because the quoted Z in the format is written as it stands and marks the time as UTC.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString format = QStringLiteral("yyyyMMddHHmmss'Z'");
    const QString start =
        expired ? QStringLiteral("20200101000000Z") : now.addDays(-1).toString(format);
    const QString end =
        expired ? QStringLiteral("20200103000000Z") : now.addDays(1).toString(format);
    // -batch signs without asking for confirmation, which nobody is there to give.
    runOpenssl(dir.path(), {"ca", "-batch", "-config", "ca.cnf", "-cert", "ca.crt", "-keyfile",
                            "ca.key", "-in", "server.csr", "-startdate", start, "-enddate", end,
                            "-notext", "-out", "server.crt"});
    return {QSslCertificate(readFile(dir.filePath(QStringLiteral("server.crt")))),
            QSslKey(readFile(dir.filePath(QStringLiteral("server.key"))), QSsl::Ec),
            QSslCertificate(readFile(dir.filePath(QStringLiteral("ca.crt"))))};
}

LocalTlsServer::LocalTlsServer(const TestCertificate &identity, QObject *parent)
    : QObject(parent), server_(new QSslServer(this)) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(configuration);
    if (!server_->listen(QHostAddress::LocalHost))
        throw std::runtime_error("cannot listen on 127.0.0.1");
    // QSslServer queues a connection only after its TLS handshake, and this signal follows the
    // queuing; at newConnection there might be nothing to fetch yet.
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
        // The lambda shares ownership of this buffer, so a head arriving in pieces is gathered
        // across calls, separately for each connection.
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            // body_ is read when the answer is written, so setBody() also affects connections that
            // are already open but not yet answered.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) +
                          "\r\nConnection: close\r\n\r\n" + body_);
            socket->disconnectFromHost();
        });
    }
}

} // namespace solvano::test
