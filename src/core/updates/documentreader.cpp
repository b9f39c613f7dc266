// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/documentreader.h"
#include "core/updates/historyfile.h"

#include "core/documents/linestore.h"
#include "core/updates/ratedocument.h"

#include <QtConcurrent/QtConcurrentRun>
#include <new>

namespace solvano {
namespace {

std::function<void()> &readHook() {
    static std::function<void()> hook;
    return hook;
}

// Every ECB document keeps its days: the daily feed one, the 90-day feed
// ninety. Their own failure keeps the rates read.
void readDays(const QByteArray &bytes, const QDateTime &now, DocumentReader::Result &result) {
    try {
        result.days = std::make_shared<const HistoryDocument>(readHistoryDocument(bytes, now));
    } catch (...) {
        result.daysFailure = std::current_exception();
    }
}

DocumentReader::Result read(DocumentReader::Job job,
                            const std::shared_ptr<std::atomic<bool>> &cancelled) {
    DocumentReader::Result result;
    // Nothing may leave the task but its result, out of memory included.
    try {
        if (readHook())
            readHook()();
        // Shared, not copied: the line store never changes an ECB document.
        const QByteArray ecbBytes = job.kind == SourceKind::Ecb ? job.bytes : QByteArray();
        {
            LineStore lines;
            lines.append(std::move(job.bytes));
            result.lineCount = lines.count();
            if (!*cancelled)
                readRatesDocument(lines, job.kind, job.dotNotation, result.document, job.now);
        }
        if (!ecbBytes.isEmpty() && !*cancelled)
            readDays(ecbBytes, job.now, result);
    } catch (...) {
        result.failure = std::current_exception();
    }
    return result;
}

} // namespace

DocumentReader::DocumentReader() {
    connect(&watcher_, &QFutureWatcher<Result>::finished, this, &DocumentReader::finished);
}

void DocumentReader::setReadHookForTesting(std::function<void()> hook) {
    readHook() = std::move(hook);
}

// A read still running is told to stop and waited for: its task holds the
// document, which must not outlive the program's end.
DocumentReader::~DocumentReader() {
    if (!busy_)
        return;
    cancel();
    watcher_.waitForFinished();
}

void DocumentReader::throwIfBusy() const {
    if (busy_)
        throw Error(QStringLiteral("The last document downloaded is still being read"));
}

void DocumentReader::start(Job job, Done done) {
    throwIfBusy();
    busy_ = true;
    done_ = std::move(done);
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    watcher_.setFuture(QtConcurrent::run(read, std::move(job), cancelled_));
}

// Busy until the read has ended, so that two never hold a document at once.
void DocumentReader::cancel() {
    if (!busy_)
        return;
    *cancelled_ = true;
    done_ = nullptr;
}

void DocumentReader::finished() {
    busy_ = false;
    Done done = std::exchange(done_, nullptr);
    if (done)
        done(watcher_.future().takeResult());
}

} // namespace solvano

// Its meta-object here, not with the others of the library: a program that
// never reads a document (the search provider) then links no reader.
