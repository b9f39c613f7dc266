// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/httpclient.h"

#include "platform/downloadbuffer.h"
#include "platform/errors.h"
#include "platform/tlstrust.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace solvano {
namespace {

// The network thread pauses while this much waits unread. Bounded, its
// pieces are reused rather than piling up in fresh memory whenever copying
// into the buffer falls behind. With freed memory kept for reuse (below),
// 512 KiB and 1 MiB did best among 256 KiB to 4 MiB for a 100 MB body;
// 2 MiB and more were clearly slower.
constexpr qint64 readBufferBytes = 512 * 1024;

// Qt's network thread reads each piece of a body into freshly allocated
// memory that the main thread frees once it has copied it out. By default
// glibc hands such memory back to the kernel at once, so every piece is
// faulted in again page by page: a third of the network thread's time for a
// 100 MB document. Pieces below this size are served from the heap, and this
// much freed memory is kept there for the next piece.
void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    static const bool tuned = [] {
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(tuned);
#endif
}

bool isWebScheme(const QString &scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QUrl checkedUrl(const QString &text) {
    if (text.trimmed().isEmpty())
        throw HttpError(QStringLiteral("No address to download from"));
    const QUrl url(text);
    if (!url.isValid())
        throw HttpError(QStringLiteral("The address '%1' is not valid").arg(text));
    if (!isWebScheme(url.scheme().toLower()))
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

// The one place a request is made, for the first address and every redirect.
QNetworkRequest requestFor(const QUrl &url) {
    QNetworkRequest request(url);
    request.setSslConfiguration(downloadTlsConfiguration());
    // Redirects are followed by get() itself, which checks every target: Qt
    // fails a redirect to another scheme with "Unknown protocol specified"
    // before it reports where the redirect led.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

// "2 minutes", "30 seconds", "0.2 seconds".
QString durationText(int ms) {
    if (ms >= 60000 && ms % 60000 == 0) {
        const int minutes = ms / 60000;
        return minutes == 1 ? QStringLiteral("1 minute")
                            : QStringLiteral("%1 minutes").arg(minutes);
    }
    return QStringLiteral("%1 seconds").arg(QString::number(ms / 1000.0));
}

// "256 MB", "64 KB", "1000 bytes".
QString sizeText(qint64 bytes) {
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = 1024 * kb;
    if (bytes >= mb && bytes % mb == 0)
        return QStringLiteral("%1 MB").arg(bytes / mb);
    if (bytes >= kb && bytes % kb == 0)
        return QStringLiteral("%1 KB").arg(bytes / kb);
    return QStringLiteral("%1 bytes").arg(bytes);
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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

// What one download may take, shared by the request and its redirects.
struct Bounds {
    qint64 sizeLimit;
    int silenceMs;
    int overallMs;
    QDeadlineTimer deadline;
};

// One request and its answer. The answer's headers are judged as soon as
// they arrive: a redirect or an announced length over the limit ends the
// transfer there, before any body is read. The body is appended to the
// buffer up to the limit.
class Exchange {
public:
    Exchange(QNetworkAccessManager &manager, const QUrl &url, DownloadBuffer *buffer,
             const Bounds &bounds)
        : url_(url), buffer_(buffer), bounds_(bounds), reply_(manager.get(requestFor(url))) {
        reply_->setReadBufferSize(readBufferBytes);
    }

    // Runs the transfer to its end. Returns where the server redirected to,
    // or nothing when the body is in the buffer.
    std::optional<QUrl> run();

private:
    void examineHeaders();
    void drain();
    void stop(std::exception_ptr failure);
    QString host() const { return url_.host(); }
    HttpError tooLarge() const {
        return HttpError(QStringLiteral("The document at %1 is larger than %2")
                             .arg(url_.toDisplayString(), sizeText(bounds_.sizeLimit)));
    }

    // Runs one signal handler. Nothing it throws may cross Qt's event loop:
    // the exception is kept, the transfer stopped, and run() throws it.
    template <typename Handler> void guard(Handler &&handler) {
        if (failure_)
            return;
        try {
            handler();
        } catch (...) {
            stop(std::current_exception());
        }
    }

    const QUrl url_;
    DownloadBuffer *const buffer_;
    const Bounds bounds_;
    std::unique_ptr<QNetworkReply> reply_;
    QEventLoop loop_;
    std::exception_ptr failure_;
    bool headersSeen_ = false;
    qint64 received_ = 0;
    std::optional<QUrl> redirect_;
    std::optional<HttpError> statusError_; // the answer's status was 400 or more
    QList<QSslError> sslErrors_;           // why the server's certificate was refused
};

std::optional<QUrl> Exchange::run() {
    QTimer silence;
    silence.setSingleShot(true);
    QTimer overall;
    overall.setSingleShot(true);

    QObject::connect(reply_.get(), &QNetworkReply::metaDataChanged, &loop_, [&] {
        silence.start(bounds_.silenceMs);
        guard([&] { examineHeaders(); });
    });
    QObject::connect(reply_.get(), &QNetworkReply::readyRead, &loop_, [&] {
        silence.start(bounds_.silenceMs);
        guard([&] { drain(); });
    });
    QObject::connect(reply_.get(), &QNetworkReply::finished, &loop_, &QEventLoop::quit);
    QObject::connect(reply_.get(), &QNetworkReply::sslErrors, &loop_,
                     [&](const QList<QSslError> &errors) { sslErrors_ = errors; });
    QObject::connect(&silence, &QTimer::timeout, &loop_, [&] {
        guard([&] {
            throw HttpError(QStringLiteral("The server at %1 sent nothing for %2")
                                .arg(host(), durationText(bounds_.silenceMs)));
        });
    });
    QObject::connect(&overall, &QTimer::timeout, &loop_, [&] {
        guard([&] {
            throw HttpError(QStringLiteral("The download from %1 did not end within %2")
                                .arg(host(), durationText(bounds_.overallMs)));
        });
    });

    silence.start(bounds_.silenceMs);
    overall.start(std::chrono::milliseconds(bounds_.deadline.remainingTime()));
    if (!reply_->isFinished())
        loop_.exec();
    silence.stop();
    overall.stop();
    if (failure_)
        std::rethrow_exception(failure_);

    // Outside the loop from here on: what is thrown goes straight to get().
    examineHeaders();
    if (redirect_)
        return redirect_;
    drain();
    if (statusError_)
        throw *statusError_;

    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply_->error();
    if (error == QNetworkReply::NoError)
        return std::nullopt;
    if (status.isValid() && bodyBrokeOff(error))
        return std::nullopt;
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        throw HttpError(QStringLiteral("The host %1 could not be found").arg(host()));
    case QNetworkReply::ConnectionRefusedError:
        throw HttpError(QStringLiteral("The connection to %1 was refused").arg(url_.authority()));
    case QNetworkReply::SslHandshakeFailedError:
        if (!sslErrors_.isEmpty())
            throw HttpError(QStringLiteral("The certificate of %1 is not trusted: %2")
                                .arg(host(), certificateRefusal(sslErrors_)));
        throw HttpError(reply_->errorString());
    case QNetworkReply::RemoteHostClosedError:
        throw HttpError(
            QStringLiteral("The server at %1 closed the connection without answering").arg(host()));
    default:
        throw HttpError(reply_->errorString());
    }
}

void Exchange::stop(std::exception_ptr failure) {
    if (!failure_)
        failure_ = std::move(failure);
    reply_->abort(); // emits finished, which ends the loop
    loop_.quit();
}

void Exchange::examineHeaders() {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (headersSeen_ || !status.isValid())
        return;
    headersSeen_ = true;
    const int code = status.toInt();

    // The error page is read and thrown away (stopping the transfer here
    // would race Qt's own report of the status); it still counts against
    // the limit, so an endless one ends there.
    if (code >= 400) {
        const QString reason =
            reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        statusError_ =
            HttpError(reason.isEmpty() ? QStringLiteral("HTTP status %1").arg(code) : reason);
        return;
    }

    if (isRedirect(code)) {
        const QByteArray location = reply_->rawHeader("Location");
        const QUrl target = url_.resolved(QUrl::fromEncoded(location.trimmed()));
        const QString scheme = target.scheme().toLower();
        if (location.trimmed().isEmpty() || !target.isValid())
            throw HttpError(
                QStringLiteral("The server at %1 redirected to no valid address").arg(host()));
        if (!isWebScheme(scheme))
            throw HttpError(
                QStringLiteral("The server redirected to a %1: address, which is not allowed")
                    .arg(scheme));
        if (url_.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http"))
            throw HttpError(QStringLiteral("The server at %1 redirected from https to http, "
                                           "which is not allowed")
                                .arg(host()));
        if (target.host().isEmpty())
            throw HttpError(
                QStringLiteral("The server at %1 redirected to no valid address").arg(host()));
        redirect_ = target;
        // Nothing of a redirect's body is wanted.
        if (!reply_->isFinished())
            reply_->abort();
        loop_.quit();
        return;
    }

    // A hint, never trusted for memory: room is made only for a length
    // within the limit, and a longer announcement is refused here.
    bool known = false;
    const qint64 announced =
        reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (!known || announced <= 0)
        return;
    if (announced > bounds_.sizeLimit)
        throw tooLarge();
    if (buffer_)
        buffer_->reserve(buffer_->size() - received_ + announced);
}

// Reads whatever the reply holds straight into the end of the buffer.
void Exchange::drain() {
    if (redirect_)
        return;
    const qint64 available = reply_->bytesAvailable();
    if (available <= 0)
        return;
    if (received_ + available > bounds_.sizeLimit) {
        if (statusError_)
            throw *statusError_;
        throw tooLarge();
    }
    if (!buffer_ || statusError_) {
        received_ += reply_->skip(available);
        return;
    }
    const qsizetype oldSize = buffer_->size();
    char *const room = buffer_->extend(available, oldSize - received_ + bounds_.sizeLimit);
    const qint64 read = reply_->read(room, available);
    buffer_->truncate(oldSize + qMax<qint64>(read, 0));
    received_ += qMax<qint64>(read, 0);
}

} // namespace

HttpClient::HttpClient(QObject *parent, qint64 sizeLimit)
    : QObject(parent), sizeLimit_(sizeLimit) {}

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

void HttpClient::setReceiveBuffer(DownloadBuffer *buffer) {
    buffer_ = buffer;
}

bool HttpClient::isBusy() const {
    return busy_;
}

void HttpClient::throwIfBusy() const {
    if (busy_)
        throw HttpError(QStringLiteral("The HTTP client is busy with another download"));
}

void HttpClient::setSizeLimit(qint64 bytes) {
    sizeLimit_ = bytes;
}

void HttpClient::setSilenceTimeoutMs(int ms) {
    silenceTimeoutMs_ = ms;
}

void HttpClient::setOverallTimeoutMs(int ms) {
    overallTimeoutMs_ = ms;
}

void HttpClient::get() {
    throwIfBusy();
    QUrl url = checkedUrl(url_);

    busy_ = true;
    const auto notBusy = qScopeGuard([this] { busy_ = false; });

    // A later setReceiveBuffer(), setUrl() or change of a bound while this
    // transfer runs must not affect it: the running download keeps its own.
    DownloadBuffer *const buffer = buffer_;
    const Bounds bounds{sizeLimit_, silenceTimeoutMs_, overallTimeoutMs_,
                        QDeadlineTimer(overallTimeoutMs_)};
    // Made on the first download, so start-up does not pay for the network stack.
    if (!manager_) {
        keepFreedMemoryForReuse();
        manager_ = new QNetworkAccessManager(this);
        manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    manager_->setProxy(proxyFor(proxyHost_, proxyPort_));

    for (int redirects = 0;; ++redirects) {
        const std::optional<QUrl> next = Exchange(*manager_, url, buffer, bounds).run();
        if (!next)
            return;
        if (redirects == maxRedirects)
            throw HttpError(QStringLiteral("The server at %1 redirected more than %2 times")
                                .arg(url.host())
                                .arg(maxRedirects));
        url = *next;
    }
}

} // namespace solvano
