// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/documentlimit.h"
#include "platform/downloadbuffer.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QNetworkAccessManager;

// One GET at a time. start() returns at once and reports the end through a
// completion called from the event loop, so every window keeps working while
// a document arrives. Requests go through the system's proxy configuration
// (http_proxy, https_proxy, no_proxy, ...); loopback addresses are always
// reached directly.
namespace solvano {

class HttpTransfer;

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr, qint64 sizeLimit = kMaxDocumentBytes);
    ~HttpClient() override;

    void setUrl(const QString &url);
    // The body is appended to it. The buffer must outlive the download.
    void setReceiveBuffer(DownloadBuffer *buffer);

    // A null failure: the body is in the receive buffer.
    using Completion = std::function<void(std::exception_ptr failure)>;

    // Begins the download and returns at once. Throws HttpError at once,
    // before any transfer, when the client is busy or the address is empty,
    // not valid, names no host or is not http or https. Otherwise `done` is
    // called exactly once, later, from the event loop (never inside start()).
    // Its failure is an HttpError with the reason phrase for a status of 400
    // or more, or with the client's own message for a name or connection
    // failure, an untrusted certificate, no answer at all, a status other
    // than a final 200, a broken or undecodable body, a document over the
    // size limit, a redirect that is not allowed, the silence time-out and a
    // download that has not ended within the overall time-out; or
    // std::bad_alloc when the buffer cannot grow. Nothing a signal handler
    // meets crosses Qt's event loop: it ends the download and goes to `done`.
    // `done` may start the next download; it must not destroy the client
    // (deleteLater() may).
    void start(Completion done);
    // Ends a running download at once: its `done` is never called and the
    // client is idle afterwards. Does nothing when no download runs.
    void abort();

    bool isBusy() const;
    // Throws the busy error when a download runs; a handler calls it before
    // it changes anything.
    void throwIfBusy() const;

    // The bounds of one download. Tests shorten them.
    void setSizeLimit(qint64 bytes); // kMaxDocumentBytes unless a test lowers it
    qint64 sizeLimit() const { return sizeLimit_; }
    void setSilenceTimeoutMs(int ms); // 30000 unless a test shortens it
    int silenceTimeoutMs() const { return silenceTimeoutMs_; }
    void setOverallTimeoutMs(int ms); // 120000 unless a test shortens it
    int overallTimeoutMs() const { return overallTimeoutMs_; }

    static constexpr int maxRedirects = 5;

private:
    QNetworkAccessManager &manager();
    void transferEnded(std::exception_ptr failure);
    void deliver(quint64 transfer, std::exception_ptr failure);

    QString url_;
    DownloadBuffer *buffer_ = nullptr;
    bool busy_ = false;
    qint64 sizeLimit_;
    int silenceTimeoutMs_ = 30000;
    int overallTimeoutMs_ = 120000;
    QNetworkAccessManager *manager_ = nullptr;
    std::unique_ptr<HttpTransfer> transfer_;
    Completion done_;
    quint64 transferNumber_ = 0; // tells a delivery of an aborted transfer from the current one
};

} // namespace solvano
