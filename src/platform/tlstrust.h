// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>

// Whom an https download trusts: the system's certificate store (the
// ca-certificates package), with the peer's chain, dates and host name all
// checked. A certificate that fails any check ends the download.
namespace solvano {

QSslConfiguration downloadTlsConfiguration();

// Why a server's certificate was refused, in words for the error box: "it has
// expired", "it is made out for another host", ...
QString certificateRefusal(const QList<QSslError> &errors);

// For tests only: certificates trusted beside the system store, such as the
// one a test makes for its server on 127.0.0.1. The program never calls it.
void trustForTests(const QList<QSslCertificate> &certificates);

} // namespace solvano
