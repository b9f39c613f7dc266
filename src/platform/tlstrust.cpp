#include "platform/tlstrust.h"

#include <QSslSocket>

namespace solvano {
namespace {

QList<QSslCertificate> &trustedForTests() {
    static QList<QSslCertificate> certificates;
    return certificates;
}

} // namespace

// Qt's default looks issuers up in the system's certificate folder as a
// handshake needs them; loading the whole store instead costs about 0.1 s
// on every download.
QSslConfiguration downloadTlsConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!trustedForTests().isEmpty())
        configuration.addCaCertificates(trustedForTests());
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    return configuration;
}

void trustForTests(const QList<QSslCertificate> &certificates) {
    trustedForTests() = certificates;
}

} // namespace solvano
