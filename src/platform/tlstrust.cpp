// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tlstrust.h"

#include <QSslSocket>
#include <algorithm>
#include <iterator>

namespace solvano {
namespace {

// Holds the one list that trustForTests() writes and downloadTlsConfiguration() reads; returning a
// reference lets the former assign to it.
QList<QSslCertificate> &trustedForTests() {
    static QList<QSslCertificate> certificates;
    return certificates;
}

constexpr const char *untrusted = "it is not signed by an authority this system trusts";

} // namespace

// Qt's default looks issuers up in the system's certificate folder as a
// handshake needs them; loading the whole store instead costs about 0.1 s
// on every download.
QSslConfiguration downloadTlsConfiguration() {
    // This is a copy, so the changes below leave the process-wide default alone.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The list is read on each call, so configurations handed out earlier do not see a later
    // trustForTests().
    if (!trustedForTests().isEmpty())
        configuration.addCaCertificates(trustedForTests());
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    return configuration;
}

QString certificateRefusal(const QList<QSslError> &errors) {
    struct Reason {
        QSslError::SslError error;
        const char *text;
    };
    static constexpr Reason reasons[] = {
        {QSslError::UnableToGetIssuerCertificate, untrusted},
        {QSslError::UnableToGetLocalIssuerCertificate, untrusted},
        {QSslError::UnableToVerifyFirstCertificate, untrusted},
        {QSslError::SelfSignedCertificate, untrusted},
        {QSslError::SelfSignedCertificateInChain, untrusted},
        {QSslError::CertificateUntrusted, untrusted},
        {QSslError::CertificateExpired, "it has expired"},
        {QSslError::CertificateNotYetValid, "it is not valid yet"},
        {QSslError::HostNameMismatch, "it is made out for another host"},
    };
    QStringList said;
    // Several codes share one text, so each text is kept once, in order of first appearance.
    // UnableToGetLocalIssuerCertificate, UnableToVerifyFirstCertificate and HostNameMismatch
    // together give the untrusted text, "; " and "it is made out for another host". An empty list
    // gives an empty string.
    for (const QSslError &error : errors) {
        const auto known = std::find_if(std::begin(reasons), std::end(reasons),
                                        [&](const Reason &r) { return r.error == error.error(); });
        // A code outside the table falls back on Qt's own description.
        const QString text =
            known == std::end(reasons) ? error.errorString() : QString::fromLatin1(known->text);
        if (!said.contains(text))
            said << text;
    }
    return said.join(QStringLiteral("; "));
}

void trustForTests(const QList<QSslCertificate> &certificates) {
    // Replaces the earlier list rather than adding to it; an empty list ends the extra trust for
    // new configurations.
    trustedForTests() = certificates;
}

} // namespace solvano
