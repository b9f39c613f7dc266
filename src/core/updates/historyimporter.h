// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/history/historystore.h"

#include <QByteArray>
#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

// Reads a downloaded history and imports it into the store off the window's
// thread: reading and writing the whole history takes about a second, and
// the window keeps working meanwhile. The work gets the bytes, the clock's
// reading and the store's path as values and touches nothing else.
namespace solvano {

class HistoryImporter : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(HistoryImporter)
public:
    struct Job {
        QByteArray bytes; // read before the import, unless `document` is given
        QDateTime now;    // read on the window's thread: the worker reads no clock
        QString storePath;
        std::shared_ptr<const HistoryDocument> document; // already read
    };
    struct Result {
        HistoryImport imported;
        qsizetype days = 0; // in the document
        QDate first;
        QDate last;
        std::exception_ptr failure; // ImportCancelled after cancel(); nothing was kept then
    };
    using Done = std::function<void(Result)>;

    HistoryImporter();
    ~HistoryImporter() override;

    // Throws when an import runs. `done` is called later, from the event
    // loop, exactly once.
    void start(Job job, Done done);
    // The running import stops and keeps nothing; `done` still comes.
    void cancel();
    bool isBusy() const { return busy_; }

    // How far the running import is: days written, of how many (0 while the
    // document is being read).
    qsizetype daysWritten() const;
    qsizetype daysInDocument() const;

private:
    struct Progress {
        std::atomic<qsizetype> written{0};
        std::atomic<qsizetype> total{0};
        std::atomic<bool> cancelled{false};
    };
    void finished();

    QFutureWatcher<Result> watcher_;
    std::shared_ptr<Progress> progress_;
    Done done_;
    bool busy_ = false;
};

} // namespace solvano
