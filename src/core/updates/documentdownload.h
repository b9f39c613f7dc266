// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/downloadbuffer.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

// The one way a document is downloaded: into memory, in the background, by
// the HTTP client, for the rates' updater, the whole history's download and
// the command line alike.
namespace solvano {

class HttpClient;

class DocumentDownload {
public:
    // The document, or why there is none (the client's failure).
    using Done = std::function<void(QByteArray document, std::exception_ptr failure)>;

    DocumentDownload();
    ~DocumentDownload();
    DocumentDownload(const DocumentDownload &) = delete;
    DocumentDownload &operator=(const DocumentDownload &) = delete;

    // Throws the client's HttpError at once, changing nothing, while a
    // download runs and for an address the client refuses. Otherwise `done`
    // is called once, later, from the event loop, unless abort() comes
    // first; it may start the next download.
    void start(const QString &address, Done done);
    // The running download ends; its `done` is never called.
    void abort();
    bool isBusy() const;
    void throwIfBusy() const;
    qsizetype bytesReceived() const { return buffer_.size(); }

    // The client, made at first use, for its bounds and its name.
    HttpClient &client();

private:
    DownloadBuffer buffer_;
    std::unique_ptr<HttpClient> client_; // ended before the buffer it writes to
};

} // namespace solvano
