// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkReply>
#include <QString>
#include <QUrl>
#include <optional>

// A download that failed at the proxy is reported as the proxy's failure,
// naming the proxy, not the server it was to reach: the proxy's host is what
// the user has to look at.
namespace solvano {

struct FailedRequest {
    QUrl url;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString qtMessage; // the reply's errorString()
    // The server's own answer or TLS handshake had begun: past that point a
    // lost connection is no longer the proxy's.
    bool serverReached = false;
};

// "The proxy 127.0.0.1 refused the connection", naming the proxy the
// system's configuration chooses for the request's address; nothing when
// the request went to the server directly or the failure is not the proxy's.
std::optional<QString> proxyFailureMessage(const FailedRequest &request);

} // namespace solvano
