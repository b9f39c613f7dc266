#include "platform/tlstrust.h"

#include <QSslSocket>

namespace solvano {
namespace {

QList<QSslCertificate> &trustedForTests() {
    static QList<QSslCertificate> certificates;
    return certificates;
}

} // namespace

QSslConfiguration downloadTlsConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + trustedForTests());
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    return configuration;
}

void trustForTests(const QList<QSslCertificate> &certificates) {
    trustedForTests() = certificates;
}

} // namespace solvano
