// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/httpclient.h"

#include "platform/downloadbuffer.h"
#include "platform/errors.h"
#include "platform/inflater.h"
#include "platform/proxyfailure.h"
#include "platform/tlstrust.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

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

// The one place a request is made, for the first address and every redirect.
QNetworkRequest requestFor(const QUrl &url) {
    QNetworkRequest request(url);
    request.setSslConfiguration(downloadTlsConfiguration());
    // Redirects are followed by the transfer itself, which checks every target: Qt
    // fails a redirect to another scheme with "Unknown protocol specified"
    // before it reports where the redirect led.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Named here, so Qt leaves compressed bodies to the Inflater, which tells
    // a body that broke off from one that ended.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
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
// is not the document, and no part of it is read.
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
};

// Replies are children of the manager and may be dropped while one of their
// own signals runs, so they go later.
struct ReplyDropper {
    void operator()(QNetworkReply *reply) const {
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
};

// One request and its answer. The answer's headers are judged as soon as
// they arrive: a redirect or an announced length over the limit ends the
// exchange there, before any body is read. The body is appended to the
// buffer up to the limit.
class Exchange {
public:
    Exchange(QNetworkAccessManager &manager, const QUrl &url, DownloadBuffer *buffer,
             const Bounds &bounds)
        : url_(url), buffer_(buffer), bounds_(bounds), reply_(manager.get(requestFor(url))) {
        reply_->setReadBufferSize(readBufferBytes);
    }

    QNetworkReply *reply() const { return reply_.get(); }
    QString host() const { return url_.host(); }
    // Where the server redirected to, once the headers said so.
    const std::optional<QUrl> &redirect() const { return redirect_; }
    void keepSslErrors(const QList<QSslError> &errors) {
        sslErrors_ = errors;
        tlsBegan_ = true;
    }
    void noteEncrypted() { tlsBegan_ = true; }

    void examineHeaders();
    void drain();
    void append(QByteArrayView piece);
    // After the reply finished: throws what went wrong, or returns when the
    // whole body is in the buffer.
    void conclude();

private:
    HttpError tooLarge() const {
        return HttpError(QStringLiteral("The document at %1 is larger than %2")
                             .arg(url_.toDisplayString(), sizeText(bounds_.sizeLimit)));
    }
    HttpError brokeOff() const {
        if (announced_ >= 0 && !inflater_)
            return HttpError(QStringLiteral("The connection to %1 broke after %2 of %3 bytes")
                                 .arg(host())
                                 .arg(bodyBytes_)
                                 .arg(announced_));
        return HttpError(QStringLiteral("The connection to %1 broke after %2 bytes")
                             .arg(host())
                             .arg(bodyBytes_));
    }

    const QUrl url_;
    DownloadBuffer *const buffer_;
    const Bounds bounds_;
    std::unique_ptr<QNetworkReply, ReplyDropper> reply_;
    bool headersSeen_ = false;
    qint64 announced_ = -1; // the Content-Length, when there is a sound one
    qint64 bodyBytes_ = 0;  // as they came over the connection
    qint64 received_ = 0;   // of the document, decompressed
    std::unique_ptr<Inflater> inflater_;
    std::optional<QUrl> redirect_;
    std::optional<HttpError> statusError_; // the answer's status was 400 or more
    QList<QSslError> sslErrors_;           // why the server's certificate was refused
    bool tlsBegan_ = false;                // with the server itself: a tunnel through a proxy stood
};

void Exchange::conclude() {
    drain();
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply_->error();
    // Before the status: a proxy's 407 is the proxy's failure, not a reason phrase.
    if (error != QNetworkReply::NoError) {
        if (const std::optional<QString> proxyFailure = proxyFailureMessage(
                {url_, error, reply_->errorString(), status.isValid() || tlsBegan_}))
            throw HttpError(*proxyFailure);
    }
    if (statusError_)
        throw *statusError_;

    if (error == QNetworkReply::NoError) {
        // Qt 6.4 reports a body cut short of its announced length as no
        // error when the close comes after a full read buffer.
        if ((announced_ >= 0 && bodyBytes_ < announced_) || (inflater_ && !inflater_->complete()))
            throw brokeOff();
        return;
    }
    if (status.isValid() && bodyBrokeOff(error))
        throw brokeOff();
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
        return;
    }

    // Only a final 200 carries the document. Qt passes over 100 Continue
    // alone: any other 1xx ends the answer.
    if (code < 200)
        throw HttpError(QStringLiteral("The server at %1 sent no final answer (status %2)")
                            .arg(host())
                            .arg(code));
    if (code != 200)
        throw HttpError(QStringLiteral("The server at %1 answered with status %2, not a document")
                            .arg(host())
                            .arg(code));

    const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed();
    if (!encoding.isEmpty() && encoding.toLower() != "identity") {
        const std::optional<Inflater::Format> format = Inflater::formatOf(encoding);
        if (!format)
            throw HttpError(QStringLiteral("The server at %1 sent the document in an encoding "
                                           "this program cannot read (%2)")
                                .arg(host(), QString::fromLatin1(encoding)));
        inflater_ = std::make_unique<Inflater>(*format);
    }

    // A hint, never trusted for memory: room is made only for a length
    // within the limit, and a longer announcement is refused here.
    bool known = false;
    const qint64 announced =
        reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (!known || announced < 0)
        return;
    if (announced > bounds_.sizeLimit)
        throw tooLarge();
    announced_ = announced;
    if (buffer_ && !inflater_ && announced > 0)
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
    if (inflater_) {
        const QByteArray compressed = reply_->read(available);
        bodyBytes_ += compressed.size();
        if (bodyBytes_ > bounds_.sizeLimit)
            throw tooLarge();
        inflater_->feed(compressed, [this](QByteArrayView piece) { append(piece); });
        return;
    }
    const qsizetype oldSize = buffer_->size();
    char *const room = buffer_->extend(available, oldSize - received_ + bounds_.sizeLimit);
    const qint64 read = qMax<qint64>(reply_->read(room, available), 0);
    buffer_->truncate(oldSize + read);
    received_ += read;
    bodyBytes_ += read;
}

// Decompressed output, bounded as the body itself is.
void Exchange::append(QByteArrayView piece) {
    if (received_ + piece.size() > bounds_.sizeLimit)
        throw tooLarge();
    const qsizetype oldSize = buffer_->size();
    char *const room = buffer_->extend(piece.size(), oldSize - received_ + bounds_.sizeLimit);
    std::memcpy(room, piece.data(), static_cast<std::size_t>(piece.size()));
    received_ += piece.size();
}

} // namespace

// One download: the request, its redirects and the bounds over all of them,
// driven by the reply's signals and two timers. It reports its end once.
class HttpTransfer : public QObject {
public:
    using Ended = std::function<void(std::exception_ptr failure)>;

    HttpTransfer(QNetworkAccessManager &manager, DownloadBuffer *buffer, const Bounds &bounds,
                 Ended ended)
        : manager_(manager), buffer_(buffer), bounds_(bounds), ended_(std::move(ended)) {
        silence_.setSingleShot(true);
        overall_.setSingleShot(true);
        QObject::connect(&silence_, &QTimer::timeout, this, [this] {
            guard([this] {
                throw HttpError(QStringLiteral("The server at %1 sent nothing for %2")
                                    .arg(exchange_->host(), durationText(bounds_.silenceMs)));
            });
        });
        QObject::connect(&overall_, &QTimer::timeout, this, [this] {
            guard([this] {
                throw HttpError(QStringLiteral("The download from %1 did not end within %2")
                                    .arg(exchange_->host(), durationText(bounds_.overallMs)));
            });
        });
    }

    // A reply that is dropped is aborted, which emits finished: not to here.
    ~HttpTransfer() override {
        if (exchange_)
            QObject::disconnect(exchange_->reply(), nullptr, this, nullptr);
    }

    // The deadline counts from here, across redirects.
    void begin(const QUrl &url) {
        overall_.start(bounds_.overallMs);
        request(url);
    }

private:
    void request(const QUrl &url);
    void follow(QUrl target);
    void end(std::exception_ptr failure);

    // Runs one signal handler. Nothing it throws may cross Qt's event loop:
    // the exception ends the transfer and goes to whoever waits for it.
    template <typename Handler> void guard(Handler &&handler) {
        if (over_)
            return;
        try {
            handler();
        } catch (...) {
            end(std::current_exception());
        }
    }

    QNetworkAccessManager &manager_;
    DownloadBuffer *const buffer_;
    const Bounds bounds_;
    const Ended ended_;
    QTimer silence_;
    QTimer overall_;
    std::unique_ptr<Exchange> exchange_;
    int redirects_ = 0;
    bool over_ = false;
};

void HttpTransfer::request(const QUrl &url) {
    exchange_ = std::make_unique<Exchange>(manager_, url, buffer_, bounds_);
    QNetworkReply *const reply = exchange_->reply();
    silence_.start(bounds_.silenceMs);

    QObject::connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        silence_.start(bounds_.silenceMs);
        guard([this] {
            exchange_->examineHeaders();
            if (exchange_->redirect())
                follow(*exchange_->redirect());
        });
    });
    QObject::connect(reply, &QNetworkReply::readyRead, this, [this] {
        silence_.start(bounds_.silenceMs);
        guard([this] { exchange_->drain(); });
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, this,
                     [this](const QList<QSslError> &errors) { exchange_->keepSslErrors(errors); });
    QObject::connect(reply, &QNetworkReply::encrypted, this,
                     [this] { exchange_->noteEncrypted(); });
    QObject::connect(reply, &QNetworkReply::finished, this, [this] {
        guard([this] {
            exchange_->examineHeaders();
            if (exchange_->redirect()) {
                follow(*exchange_->redirect());
                return;
            }
            exchange_->conclude();
            end(nullptr);
        });
    });
}

void HttpTransfer::follow(QUrl target) {
    if (redirects_ == HttpClient::maxRedirects)
        throw HttpError(QStringLiteral("The server at %1 redirected more than %2 times")
                            .arg(exchange_->host())
                            .arg(HttpClient::maxRedirects));
    ++redirects_;
    // Nothing of a redirect's body is wanted.
    QObject::disconnect(exchange_->reply(), nullptr, this, nullptr);
    request(target);
}

void HttpTransfer::end(std::exception_ptr failure) {
    over_ = true;
    silence_.stop();
    overall_.stop();
    if (exchange_) {
        QObject::disconnect(exchange_->reply(), nullptr, this, nullptr);
        if (!exchange_->reply()->isFinished())
            exchange_->reply()->abort();
    }
    ended_(std::move(failure));
}

HttpClient::HttpClient(QObject *parent, qint64 sizeLimit)
    : QObject(parent), sizeLimit_(sizeLimit) {}

HttpClient::~HttpClient() = default;

void HttpClient::setUrl(const QString &url) {
    url_ = url;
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

QNetworkAccessManager &HttpClient::manager() {
    // Made on the first download, so start-up does not pay for the network stack.
    if (!manager_) {
        keepFreedMemoryForReuse();
        // Application-wide, as Qt offers it: here rather than at start-up,
        // which need not load the proxy library.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        manager_ = new QNetworkAccessManager(this);
        // The application's proxy, which is the system's; Qt reaches
        // loopback addresses directly whatever it says.
        manager_->setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *manager_;
}

void HttpClient::start(Completion done) {
    throwIfBusy();
    const QUrl url = checkedUrl(url_);
    QNetworkAccessManager &network = manager();

    // A later setReceiveBuffer(), setUrl() or change of a bound while this
    // transfer runs must not affect it: the running download keeps its own.
    const Bounds bounds{sizeLimit_, silenceTimeoutMs_, overallTimeoutMs_};
    auto transfer = std::make_unique<HttpTransfer>(
        network, buffer_, bounds, [this](std::exception_ptr failure) { transferEnded(failure); });
    transfer->begin(url);
    transfer_ = std::move(transfer);
    done_ = std::move(done);
    busy_ = true;
    ++transferNumber_;
}

// Called inside one of the transfer's handlers: `done` runs from a fresh turn
// of the event loop, where it may start the next download, and where the
// transfer and its reply can go.
void HttpClient::transferEnded(std::exception_ptr failure) {
    QTimer::singleShot(0, this, [this, number = transferNumber_, failure = std::move(failure)] {
        deliver(number, failure);
    });
}

void HttpClient::deliver(quint64 transfer, std::exception_ptr failure) {
    if (!busy_ || transfer != transferNumber_)
        return; // aborted meanwhile
    busy_ = false;
    transfer_.reset();
    const Completion done = std::exchange(done_, {});
    try {
        done(failure);
    } catch (...) {
        qCritical("A download's completion threw; the exception was dropped");
    }
}

void HttpClient::abort() {
    if (!busy_)
        return;
    busy_ = false;
    transfer_.reset();
    done_ = {};
}

} // namespace solvano
