#include "platform/httpclient.h"

#include "platform/errors.h"
#include "platform/hugepages.h"
#include "platform/tlstrust.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace solvano {
namespace {

constexpr int maxRedirects = 5;
// The network thread pauses while this much waits unread. Bounded, its chunks
// are recycled rather than piling up in fresh memory whenever copying into
// the buffer falls behind. 256 KiB did best among 64 KiB to 8 MiB for a
// 100 MB body; unbounded was clearly slower.
constexpr qint64 readBufferBytes = 256 * 1024;

QUrl checkedUrl(const QString &text) {
    if (text.trimmed().isEmpty())
        throw HttpError(QStringLiteral("No address to download from"));
    const QUrl url(text);
    if (!url.isValid())
        throw HttpError(QStringLiteral("The address '%1' is not valid").arg(text));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw HttpError(
            QStringLiteral("Only http:// and https:// addresses can be downloaded: '%1'")
                .arg(text));
    if (url.host().isEmpty())
        throw HttpError(QStringLiteral("The address '%1' names no host").arg(text));
    return url;
}

QNetworkProxy proxyFor(const QString &host, const QString &port) {
    if (host.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    bool ok = false;
    const quint16 number = port.toUShort(&ok);
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, ok ? number : 80);
}

QNetworkRequest requestFor(const QUrl &url) {
    QNetworkRequest request(url);
    request.setSslConfiguration(downloadTlsConfiguration());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

QString seconds(int ms) {
    return QString::number(ms / 1000.0);
}

// Room for the whole announced body in one allocation, so a large document is
// neither copied while the buffer grows nor faulted in page by page.
void reserveAnnounced(const QNetworkReply &reply, QByteArray *buffer) {
    const qint64 announced = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (!buffer || announced <= 0 || buffer->capacity() - buffer->size() >= announced)
        return;
    const qsizetype oldSize = buffer->size();
    buffer->reserve(oldSize + announced);
    adviseHugePages(buffer->data() + oldSize, static_cast<std::size_t>(announced));
}

// Reads whatever the reply holds straight into the end of the buffer.
void drain(QNetworkReply &reply, QByteArray *buffer) {
    const qint64 available = reply.bytesAvailable();
    if (available <= 0)
        return;
    if (!buffer) {
        reply.skip(available);
        return;
    }
    const qsizetype oldSize = buffer->size();
    buffer->resize(oldSize + available);
    const qint64 read = reply.read(buffer->data() + oldSize, available);
    buffer->resize(oldSize + qMax<qint64>(read, 0));
}

// Errors that mean the body broke off after the answer began: what arrived
// is kept, as a truncated document is still worth reading.
bool bodyBrokeOff(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

} // namespace

HttpClient::HttpClient(QObject *parent) : QObject(parent) {}

HttpClient::~HttpClient() = default;

void HttpClient::setUrl(const QString &url) {
    url_ = url;
}

void HttpClient::setProxy(const QString &host) {
    proxyHost_ = host;
}

void HttpClient::setProxyPort(const QString &port) {
    proxyPort_ = port;
}

void HttpClient::setReceiveBuffer(QByteArray *buffer) {
    buffer_ = buffer;
}

bool HttpClient::isBusy() const {
    return busy_;
}

void HttpClient::setSilenceTimeoutMs(int ms) {
    silenceTimeoutMs_ = ms;
}

void HttpClient::get() {
    if (busy_)
        throw HttpError(QStringLiteral("The HTTP client is busy with another download"));
    const QUrl url = checkedUrl(url_);

    busy_ = true;
    const auto notBusy = qScopeGuard([this] { busy_ = false; });

    // A later setReceiveBuffer() or setUrl() while this transfer runs must
    // not redirect it: the running download keeps its own buffer.
    QByteArray *const buffer = buffer_;
    const int silenceMs = silenceTimeoutMs_;
    // Made on the first download, so start-up does not pay for the network stack.
    if (!manager_) {
        manager_ = new QNetworkAccessManager(this);
        manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    manager_->setProxy(proxyFor(proxyHost_, proxyPort_));

    std::unique_ptr<QNetworkReply> reply(manager_->get(requestFor(url)));
    reply->setReadBufferSize(readBufferBytes);
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    bool timedOut = false;

    connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        silence.start(silenceMs);
        drain(*reply, buffer);
    });
    connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        silence.start(silenceMs);
        reserveAnnounced(*reply, buffer);
    });
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&silence, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });

    silence.start(silenceMs);
    if (!reply->isFinished())
        loop.exec();
    silence.stop();
    if (timedOut)
        throw HttpError(QStringLiteral("The server at %1 sent nothing for %2 seconds")
                            .arg(url.host(), seconds(silenceMs)));
    drain(*reply, buffer);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400) {
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw HttpError(reason.isEmpty() ? QStringLiteral("HTTP status %1").arg(status.toInt())
                                         : reason);
    }

    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return;
    if (status.isValid() && bodyBrokeOff(error))
        return;
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        throw HttpError(QStringLiteral("The host %1 could not be found").arg(url.host()));
    case QNetworkReply::ConnectionRefusedError:
        throw HttpError(QStringLiteral("The connection to %1 was refused").arg(url.authority()));
    case QNetworkReply::RemoteHostClosedError:
        throw HttpError(QStringLiteral("The server at %1 closed the connection without answering")
                            .arg(url.host()));
    default:
        throw HttpError(reply->errorString());
    }
}

} // namespace solvano
