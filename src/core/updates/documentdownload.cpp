// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/documentdownload.h"

#include "platform/httpclient.h"

namespace solvano {

DocumentDownload::DocumentDownload() = default;

DocumentDownload::~DocumentDownload() {
    abort();
}

HttpClient &DocumentDownload::client() {
    if (!client_)
        client_ = std::make_unique<HttpClient>();
    return *client_;
}

void DocumentDownload::start(const QString &address, Done done) {
    HttpClient &http = client();
    // Must come before the clear: while a download runs the buffer is still its own, and clearing
    // would lose the bytes received.
    http.throwIfBusy();
    buffer_.clear();
    http.setUrl(address);
    http.setReceiveBuffer(&buffer_);
    http.start([this, done = std::move(done)](std::exception_ptr failure) {
        QByteArray document = buffer_.take();
        // Bytes received before a failure are dropped, so `done` gets an empty document with it,
        // never a partial one.
        if (failure)
            document.clear();
        // A copy: `done` may start the next download, which replaces this.
        const Done finish = done;
        finish(std::move(document), failure);
    });
}

void DocumentDownload::abort() {
    if (client_)
        client_->abort();
    // Cleared only after the client has been told to stop, since the client writes to this buffer.
    buffer_.clear();
}

bool DocumentDownload::isBusy() const {
    return client_ && client_->isBusy();
}

void DocumentDownload::throwIfBusy() const {
    if (client_)
        client_->throwIfBusy();
}

} // namespace solvano
