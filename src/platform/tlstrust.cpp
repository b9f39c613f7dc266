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

QString certificateRefusal(const QList<QSslError> &errors) {
    QStringList reasons;
    for (const QSslError &error : errors) {
        QString reason;
        switch (error.error()) {
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::CertificateUntrusted:
            reason = QStringLiteral("it is not signed by an authority this system trusts");
            break;
        case QSslError::CertificateExpired:
            reason = QStringLiteral("it has expired");
            break;
        case QSslError::CertificateNotYetValid:
            reason = QStringLiteral("it is not valid yet");
            break;
        case QSslError::HostNameMismatch:
            reason = QStringLiteral("it is made out for another host");
            break;
        default:
            reason = error.errorString();
            break;
        }
        if (!reasons.contains(reason))
            reasons << reason;
    }
    return reasons.join(QStringLiteral("; "));
}

void trustForTests(const QList<QSslCertificate> &certificates) {
    trustedForTests() = certificates;
}

} // namespace solvano
