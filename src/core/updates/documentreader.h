// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/documents/historydocument.h"
#include "core/settings/model.h"

#include <QByteArray>
#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

// Reads a downloaded document off the window's thread, one at a time: a
// document of 64 MiB in a hostile shape takes seconds to read, and the
// window keeps converting meanwhile. The work gets the bytes and what it
// needs as values, touches nothing else, and hands back a result.
namespace solvano {

class DocumentReader : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(DocumentReader)
public:
    struct Job {
        QByteArray bytes;
        SourceKind kind = SourceKind::Other;
        bool dotNotation = false;
        QDateTime now; // read on the window's thread: the worker reads no clock
    };
    struct Result {
        DocumentRates document;
        int lineCount = 0;          // the lines the document held
        std::exception_ptr failure; // what read before it stays in `document`
        // An ECB document whose rates read well: its days, for the store of
        // past rates, or why they fail the history's checks.
        std::shared_ptr<const HistoryDocument> days;
        std::exception_ptr daysFailure;
    };
    using Done = std::function<void(Result)>;

    DocumentReader();
    ~DocumentReader() override;

    // Throws when a document is still being read. `done` is called later,
    // from the event loop, exactly once unless cancel() comes first.
    void start(Job job, Done done);
    // The result of a running read is dropped; the reader stays busy until
    // the read has ended, which it does soon.
    void cancel();
    bool isBusy() const { return busy_; }
    void throwIfBusy() const;

    // Test only: runs on the worker before each read.
    static void setReadHookForTesting(std::function<void()> hook);

private:
    void finished();

    QFutureWatcher<Result> watcher_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    Done done_;
    bool busy_ = false;
};

} // namespace solvano
