// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/historydownload.h"

#include "platform/clock.h"
#include "platform/errorreport.h"

namespace solvano {

// Runs a download and then an import as one operation, with running_ and ticker_ spanning both.
// start() hands the address to download_, whose callback downloaded() passes the bytes to
// importer_, and importEnded() turns the import's outcome into one closing signal. Meanwhile
// tick() reports bytes or days, depending on whether importer_ is busy.
HistoryDownload::HistoryDownload(QString address, QString storePath, QObject *parent)
    : QObject(parent), address_(std::move(address)), storePath_(std::move(storePath)) {
    ticker_.setInterval(100);
    connect(&ticker_, &QTimer::timeout, this, &HistoryDownload::tick);
}

HistoryDownload::~HistoryDownload() = default;

HttpClient &HistoryDownload::client() {
    return download_.client();
}

void HistoryDownload::start() {
    download_.start(address_, [this](QByteArray document, std::exception_ptr failure) {
        downloaded(std::move(document), failure);
    });
    // Set only once the download has started: a throw above leaves running_ false and the ticker
    // stopped.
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
    download_.abort();
    running_ = false;
    ticker_.stop();
    emit cancelled();
}

void HistoryDownload::tick() {
    if (importer_.isBusy())
        emit daysImported(importer_.daysWritten(), importer_.daysInDocument());
    else
        emit bytesArrived(download_.bytesReceived());
}

void HistoryDownload::downloaded(QByteArray document, std::exception_ptr failure) {
    if (failure) {
        running_ = false;
        ticker_.stop();
        emit failed(errorMessage(failure));
        return;
    }
    emit bytesArrived(document.size());
    emit daysImported(0, 0);
    try {
        importer_.start({std::move(document), currentTime(), storePath_, nullptr},
                        [this](HistoryImporter::Result result) { importEnded(std::move(result)); });
    } catch (...) {
        // An import that could not start ends the same way as one that failed on the worker.
        HistoryImporter::Result result;
        result.failure = std::current_exception();
        importEnded(std::move(result));
    }
}

void HistoryDownload::importEnded(HistoryImporter::Result result) {
    // Cleared before the signals go out, so a slot that asks isRunning() gets false.
    running_ = false;
    ticker_.stop();
    if (!result.failure) {
        emit imported(result);
        return;
    }
    try {
        // An exception_ptr shows its type only when rethrown; ImportCancelled becomes cancelled(),
        // and anything else falls through to failed().
        std::rethrow_exception(result.failure);
    } catch (const ImportCancelled &) {
        emit cancelled();
        return;
    } catch (...) {
    }
    emit failed(errorMessage(result.failure));
}

} // namespace solvano

// Its meta-object here, not with the others of the library: a program that
// never downloads the history (the search provider) then links no importer.
