// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/proxyfailure.h"

#include <QNetworkProxy>

namespace solvano {
namespace {

// The proxy a request for `url` goes through: the first the system's
// configuration lists for it, as Qt takes it.
std::optional<QNetworkProxy> chosenProxy(const QUrl &url) {
    for (const QNetworkProxy &proxy :
         QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url))) {
        if (proxy.type() != QNetworkProxy::NoProxy && proxy.type() != QNetworkProxy::DefaultProxy)
            return proxy;
    }
    return std::nullopt;
}

// An http:// request goes to an HTTP proxy as it would go to the server, so
// until the answer begins every connection failure is the proxy's. Through a
// tunnel (https://, or any SOCKS proxy) Qt reports the server's refusal or
// unknown name, as the proxy tells them, with the same codes as a direct
// connection's.
bool sentToProxyAsToAServer(const QNetworkProxy &proxy, const QUrl &url) {
    return url.scheme().toLower() == QLatin1String("http") &&
           (proxy.type() == QNetworkProxy::HttpProxy ||
            proxy.type() == QNetworkProxy::HttpCachingProxy);
}

// What the proxy did, after "The proxy <host> "; empty when the failure is
// not the proxy's.
QString proxyFault(const FailedRequest &request, const QNetworkProxy &proxy) {
    switch (request.error) {
    case QNetworkReply::ProxyConnectionRefusedError:
        return QStringLiteral("refused the connection");
    case QNetworkReply::ProxyConnectionClosedError:
        return QStringLiteral("closed the connection without answering");
    case QNetworkReply::ProxyNotFoundError:
        return QStringLiteral("was not found");
    case QNetworkReply::ProxyTimeoutError:
        return QStringLiteral("did not answer in time");
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("asks for a user name and password");
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("could not be used: %1").arg(request.qtMessage);
    default:
        break;
    }
    if (request.serverReached)
        return {};
    if (sentToProxyAsToAServer(proxy, request.url)) {
        switch (request.error) {
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("refused the connection");
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("closed the connection without answering");
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("was not found");
        case QNetworkReply::TimeoutError:
            return QStringLiteral("did not answer in time");
        default:
            break;
        }
    }
    // Before the server is reached, what else breaks is at the proxy: Qt 6.4
    // files a tunnel the proxy refused under this code, with its own text.
    if (request.error == QNetworkReply::UnknownNetworkError)
        return QStringLiteral("could not be used: %1").arg(request.qtMessage);
    return {};
}

} // namespace

std::optional<QString> proxyFailureMessage(const FailedRequest &request) {
    const std::optional<QNetworkProxy> proxy = chosenProxy(request.url);
    if (!proxy)
        return std::nullopt;
    const QString fault = proxyFault(request, *proxy);
    if (fault.isEmpty())
        return std::nullopt;
    return QStringLiteral("The proxy %1 %2").arg(proxy->hostName(), fault);
}

} // namespace solvano
