// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/downloadbuffer.h"

#include <QObject>
#include <QString>

class QNetworkAccessManager;

// One synchronous GET at a time. get() returns when the transfer is over and
// waits in a local event loop, so every window keeps working meanwhile.
namespace solvano {

// The largest document a download accepts: 256 MiB, far beyond any rates
// page, small enough that a hostile server cannot take the machine's memory.
inline constexpr qint64 kMaxDocumentBytes = qint64(256) * 1024 * 1024;

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr, qint64 sizeLimit = kMaxDocumentBytes);
    ~HttpClient() override;

    void setUrl(const QString &url);
    void setProxy(const QString &host); // empty: no proxy
    void setProxyPort(const QString &port);
    void setReceiveBuffer(DownloadBuffer *buffer); // the body is appended to it

    // Throws HttpError: the reason phrase for a status of 400 or more; the
    // client's own message for busy, bad address or scheme, name or
    // connection failure, no answer at all, a document over the size limit,
    // a redirect that is not allowed, 30 seconds of silence and a download
    // that has not ended two minutes after it began. Throws std::bad_alloc
    // when the buffer cannot grow. Never lets an exception cross Qt's event
    // loop: what a signal handler meets is thrown here, after the local loop.
    void get();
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
    QString url_;
    QString proxyHost_;
    QString proxyPort_;
    DownloadBuffer *buffer_ = nullptr;
    bool busy_ = false;
    qint64 sizeLimit_;
    int silenceTimeoutMs_ = 30000;
    int overallTimeoutMs_ = 120000;
    QNetworkAccessManager *manager_ = nullptr;
};

} // namespace solvano
