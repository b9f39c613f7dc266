// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/rateupdater.h"

#include "platform/clock.h"

namespace solvano {

// Chains a download, a read and, on request, an import of the days into the store. start() keeps
// the caller's callback in done_, downloaded() passes the bytes to reader_, and either the read's
// end or a failure on the way takes done_ and calls it. keepDays() is a separate step with its own
// importer, so isBusy() does not count it.
RateUpdater::RateUpdater(QObject *parent) : QObject(parent) {}

RateUpdater::~RateUpdater() = default;

bool RateUpdater::isBusy() const {
    return download_.isBusy() || reader_.isBusy();
}

void RateUpdater::throwIfBusy() const {
    download_.throwIfBusy();
    reader_.throwIfBusy();
}

void RateUpdater::start(const QString &address, SourceKind kind, std::function<bool()> dotNotation,
                        Done done) {
    // Checked first, so a refused call leaves the running update's done_ and line count alone.
    throwIfBusy();
    linesRead_ = 0;
    download_.start(address, [this, kind, dotNotation = std::move(dotNotation)](
                                 QByteArray document, std::exception_ptr failure) {
        downloaded(std::move(document), kind, dotNotation, failure);
    });
    done_ = std::move(done);
}

void RateUpdater::downloaded(QByteArray document, SourceKind kind,
                             const std::function<bool()> &dotNotation, std::exception_ptr failure) {
    try {
        // Rethrown so that a failed download, a throw from dotNotation() and a reader that refuses
        // to start all end in the one handler below.
        if (failure)
            std::rethrow_exception(failure);
        reader_.start({std::move(document), kind, dotNotation(), currentTime()},
                      [this](Result result) {
                          linesRead_ = result.lineCount;
                          // done_ is emptied before the call, so a callback stored by a start()
                          // from inside it is not wiped afterwards.
                          if (Done done = std::exchange(done_, nullptr))
                              done(std::move(result));
                      });
    } catch (...) {
        Result result;
        result.failure = std::current_exception();
        if (Done done = std::exchange(done_, nullptr))
            done(std::move(result));
    }
}

void RateUpdater::abort() {
    download_.abort();
    reader_.cancel();
    done_ = nullptr;
}

void RateUpdater::keepDays(const Result &result, const QString &storePath, DaysKept kept) {
    if (storePath.isEmpty() || (!result.days && !result.daysFailure))
        return;
    if (result.daysFailure) {
        kept(result.daysFailure);
        emit daysKept();
        return;
    }
    PendingDays pending{result.days, storePath, std::move(kept)};
    // The importer throws when started during an import, so these days wait until the running one
    // ends.
    if (importer_.isBusy())
        pendingDays_ = std::move(pending);
    else
        importDays(std::move(pending));
}

void RateUpdater::importDays(PendingDays pending) {
    // The bytes stay empty because the document is already read, and the importer then skips its
    // reading step.
    importer_.start({QByteArray(), currentTime(), pending.storePath, pending.days},
                    [this, kept = std::move(pending.kept)](HistoryImporter::Result imported) {
                        kept(imported.failure);
                        emit daysKept();
                        // The importer has already cleared its busy flag when it calls this, so
                        // the next import can start from here.
                        if (pendingDays_)
                            importDays(*std::exchange(pendingDays_, std::nullopt));
                    });
}

} // namespace solvano

// Its meta-object here, not with the others of the library: a program that
// never reads a document (the search provider) then links no reader.
