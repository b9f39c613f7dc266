// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/historydownload.h"

#include "platform/clock.h"
#include "platform/errorreport.h"
#include "platform/httpclient.h"

namespace solvano::ui {

// Fetches a document over HTTP into memory, then hands it to an importer that writes its days to
// the store. start leads to downloaded, and that to importEnded; cancel can cut in at either
// stage. The end is told by imported, failed or cancelled, and until then a 100 ms timer reports
// the progress.
HistoryDownload::HistoryDownload(QString address, QString storePath, QObject *parent)
    : QObject(parent), address_(std::move(address)), storePath_(std::move(storePath)) {
    ticker_.setInterval(100);
    connect(&ticker_, &QTimer::timeout, this, &HistoryDownload::tick);
}

HistoryDownload::~HistoryDownload() = default;

HttpClient &HistoryDownload::client() {
    if (!client_)
        client_ = std::make_unique<HttpClient>();
    return *client_;
}

void HistoryDownload::start() {
    HttpClient &http = client();
    // Comes before the buffer is cleared, so a refused second start leaves the running transfer's
    // bytes alone.
    http.throwIfBusy();
    buffer_.clear();
    http.setUrl(address_);
    http.setReceiveBuffer(&buffer_);
    http.start([this](std::exception_ptr failure) { downloaded(failure); });
    running_ = true;
    ticker_.start();
}

void HistoryDownload::cancel() {
    if (!running_)
        return;
    if (importer_.isBusy()) {
        importer_.cancel(); // its end reports the cancel
        return;
    }
    client().abort();
    buffer_.clear();
    running_ = false;
    ticker_.stop();
    emit cancelled();
}

void HistoryDownload::tick() {
    if (importer_.isBusy())
        emit daysImported(importer_.daysWritten(), importer_.daysInDocument());
    else
        emit bytesArrived(buffer_.size());
}

void HistoryDownload::downloaded(std::exception_ptr failure) {
    if (failure) {
        running_ = false;
        ticker_.stop();
        buffer_.clear();
        emit failed(errorMessage(failure));
        return;
    }
    emit bytesArrived(buffer_.size());
    // No count is known yet; the window takes a total of 0 as the sign to say that it is reading.
    emit daysImported(0, 0);
    try {
        importer_.start({buffer_.take(), currentTime(), storePath_, nullptr},
                        [this](HistoryImporter::Result result) { importEnded(std::move(result)); });
    } catch (...) {
        // An import that cannot start ends through importEnded too, which resets the flag and the
        // timer.
        HistoryImporter::Result result;
        result.failure = std::current_exception();
        importEnded(std::move(result));
    }
}

void HistoryDownload::importEnded(HistoryImporter::Result result) {
    running_ = false;
    ticker_.stop();
    if (!result.failure) {
        emit imported(result);
        return;
    }
    // Rethrown just to learn its type: a cancel is reported as cancelled, anything else falls
    // through to failed.
    try {
        std::rethrow_exception(result.failure);
    } catch (const ImportCancelled &) {
        emit cancelled();
        return;
    } catch (...) {
    }
    emit failed(errorMessage(result.failure));
}

} // namespace solvano::ui
