// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rateupdater.h"

#include "platform/clock.h"
#include "platform/httpclient.h"

namespace solvano {

// Downloads a rates document into a buffer, passes the bytes to the reader and reports success or
// failure through the same Done callback. Storing the document's days is a separate step: keepDays
// hands them to the importer, one batch at a time with one more waiting. An abort ends the
// download and the reading but not an import.
RateUpdater::RateUpdater(QObject *parent) : QObject(parent), client_(new HttpClient(this)) {}

// The client, a child, would outlive the buffer it writes to: end its
// download first.
RateUpdater::~RateUpdater() {
    client_->abort();
}

// Download and reading count as one job; an import of days does not make the updater busy.
bool RateUpdater::isBusy() const {
    return client_->isBusy() || reader_.isBusy();
}

void RateUpdater::throwIfBusy() const {
    client_->throwIfBusy();
    reader_.throwIfBusy();
}

void RateUpdater::start(const QString &address, SourceKind kind, std::function<bool()> dotNotation,
                        Done done) {
    // Must come before any change: a running download still writes to the buffer cleared below.
    throwIfBusy();
    linesRead_ = 0;
    buffer_.clear();
    client_->setUrl(address);
    client_->setReceiveBuffer(&buffer_);
    client_->start([this, kind, dotNotation = std::move(dotNotation)](std::exception_ptr failure) {
        downloaded(kind, dotNotation, failure);
    });
    // Set only after the client has started, so a start that throws leaves no callback behind.
    done_ = std::move(done);
}

void RateUpdater::downloaded(SourceKind kind, const std::function<bool()> &dotNotation,
                             std::exception_ptr failure) {
    try {
        // Rethrown so that a failed download ends in the same handler as an exception from
        // dotNotation or from starting the reader.
        if (failure)
            std::rethrow_exception(failure);
        // dotNotation is asked here and not in start, so its answer is the one that holds once the
        // download has ended.
        reader_.start({buffer_.take(), kind, dotNotation(), currentTime()}, [this](Result result) {
            linesRead_ = result.lineCount;
            // done_ is emptied before the call, so a callback that starts another update keeps the
            // new callback it sets.
            if (Done done = std::exchange(done_, nullptr))
                done(std::move(result));
        });
    } catch (...) {
        buffer_.clear();
        Result result;
        result.failure = std::current_exception();
        if (Done done = std::exchange(done_, nullptr))
            done(std::move(result));
    }
}

void RateUpdater::abort() {
    client_->abort();
    reader_.cancel();
    buffer_.clear();
    done_ = nullptr;
}

void RateUpdater::keepDays(const Result &result, const QString &storePath, DaysKept kept) {
    // Without a store path, or with neither days nor a failure, kept is not called and no signal
    // is sent.
    if (storePath.isEmpty() || (!result.days && !result.daysFailure))
        return;
    if (result.daysFailure) {
        kept(result.daysFailure);
        emit daysKept();
        return;
    }
    PendingDays pending{result.days, storePath, std::move(kept)};
    // There is one waiting place: with A importing and B waiting, a new C replaces B, and B's kept
    // is not called.
    if (importer_.isBusy())
        pendingDays_ = std::move(pending);
    else
        importDays(std::move(pending));
}

void RateUpdater::importDays(PendingDays pending) {
    importer_.start({QByteArray(), currentTime(), pending.storePath, pending.days},
                    [this, kept = std::move(pending.kept)](HistoryImporter::Result imported) {
                        kept(imported.failure);
                        emit daysKept();
                        // The place is emptied before the next import starts, so the same batch is
                        // not imported twice.
                        if (pendingDays_)
                            importDays(*std::exchange(pendingDays_, std::nullopt));
                    });
}

} // namespace solvano

// Its meta-object here, not with the others of the library: a program that
// never reads a document (the search provider) then links no reader.
#include "moc_rateupdater.cpp"
