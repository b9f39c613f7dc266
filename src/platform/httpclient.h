#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

// One synchronous GET at a time. get() returns when the transfer is over and
// waits in a local event loop, so every window keeps working meanwhile.
namespace solvano {

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    void setUrl(const QString &url);
    void setProxy(const QString &host); // empty: no proxy
    void setProxyPort(const QString &port);
    void setReceiveBuffer(QByteArray *buffer); // the body is appended to it

    // Throws HttpError: the reason phrase for a status of 400 or more; the
    // client's own message for busy, bad address or scheme, name or
    // connection failure, no answer at all, and 30 seconds of silence.
    void get();
    bool isBusy() const;

    void setSilenceTimeoutMs(int ms); // 30000 unless a test shortens it
    int silenceTimeoutMs() const { return silenceTimeoutMs_; }

private:
    QString url_;
    QString proxyHost_;
    QString proxyPort_;
    QByteArray *buffer_ = nullptr;
    bool busy_ = false;
    int silenceTimeoutMs_ = 30000;
    QNetworkAccessManager *manager_ = nullptr;
};

} // namespace solvano
