// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/historyimporter.h"

#include "core/updates/historyfile.h"

#include <QtConcurrent/QtConcurrentRun>

namespace solvano {
namespace {

template <class Progress>
HistoryImporter::Result readAndImport(HistoryImporter::Job job,
                                      const std::shared_ptr<Progress> &progress) {
    HistoryImporter::Result result;
    // Nothing may leave the task but its result, out of memory included.
    try {
        if (!job.document)
            job.document = std::make_shared<const HistoryDocument>(
                readHistoryDocument(std::exchange(job.bytes, QByteArray()), job.now));
        const HistoryDocument &document = *job.document;
        result.days = qsizetype(document.days.size());
        result.first = document.first();
        result.last = document.last();
        progress->total = result.days;
        if (progress->cancelled)
            throw ImportCancelled(QStringLiteral("The import was cancelled"));
        HistoryStore store(job.storePath);
        result.imported = store.import(document, [&progress](qsizetype written) {
            progress->written = written;
            return !progress->cancelled;
        });
    } catch (...) {
        result.failure = std::current_exception();
    }
    return result;
}

} // namespace

HistoryImporter::HistoryImporter() {
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, &HistoryImporter::finished);
}

// An import still running is stopped and waited for: it must not write into
// the store after the program has ended.
HistoryImporter::~HistoryImporter() {
    if (!busy_)
        return;
    done_ = nullptr;
    progress_->cancelled = true;
    watcher_.waitForFinished();
}

void HistoryImporter::start(Job job, Done done) {
    if (busy_)
        throw Error(QStringLiteral("The ECB's history is still being imported"));
    busy_ = true;
    done_ = std::move(done);
    progress_ = std::make_shared<Progress>();
    watcher_.setFuture(QtConcurrent::run(readAndImport<Progress>, std::move(job), progress_));
}

void HistoryImporter::cancel() {
    if (busy_)
        progress_->cancelled = true;
}

qsizetype HistoryImporter::daysWritten() const {
    return progress_ ? progress_->written.load() : 0;
}

qsizetype HistoryImporter::daysInDocument() const {
    return progress_ ? progress_->total.load() : 0;
}

void HistoryImporter::finished() {
    busy_ = false;
    Done done = std::exchange(done_, nullptr);
    if (done)
        done(watcher_.future().takeResult());
}

} // namespace solvano

// Its meta-object here, not with the others of the library: a program that
// never imports (the search provider) then links no history reader.
