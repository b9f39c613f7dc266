// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/updates/documentdownload.h"
#include "core/updates/documentreader.h"
#include "core/updates/historyimporter.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

// The one way a rates document comes in, for the rates window's Ok, the
// automatic refresh and the command line's update: downloaded from its
// address, read off the window's thread (an ECB document's days with its
// rates), and its days added to the store of past rates once the caller has
// done with the rates.
namespace solvano {

class RateUpdater : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(RateUpdater)
public:
    using Result = DocumentReader::Result;
    using Done = std::function<void(Result)>;
    using DaysKept = std::function<void(std::exception_ptr failure)>;

    explicit RateUpdater(QObject *parent = nullptr);
    ~RateUpdater() override;

    // Throws at once, changing nothing, while a download or a read runs and
    // for an address the client refuses. Otherwise `done` is called once,
    // later, from the event loop, unless abort() comes first; its failure
    // is the download's or the reader's. The time and the notation of the
    // read are taken when the download ends.
    void start(const QString &address, SourceKind kind, std::function<bool()> dotNotation,
               Done done);
    // The running download ends and a read still running is dropped.
    void abort();
    bool isBusy() const;
    void throwIfBusy() const;

    // Adds the days of `result` (an ECB document's) to the store at
    // `storePath` in one transaction on a worker; `kept` gets the failure,
    // or none. Nothing for a document without days or without a store. A
    // document that comes while another's days are written waits for them.
    void keepDays(const Result &result, const QString &storePath, DaysKept kept);
    bool keepingDays() const { return importer_.isBusy(); }

    HttpClient &client() { return download_.client(); }
    qsizetype bytesReceived() const { return download_.bytesReceived(); }
    // The lines of the last document read; none after a failed download.
    int linesRead() const { return linesRead_; }

signals:
    void daysKept(); // the store holds them, or failed to: see keepDays()

private:
    struct PendingDays {
        std::shared_ptr<const HistoryDocument> days;
        QString storePath;
        DaysKept kept;
    };
    void downloaded(QByteArray document, SourceKind kind, const std::function<bool()> &dotNotation,
                    std::exception_ptr failure);
    void importDays(PendingDays pending);

    DocumentDownload download_;
    DocumentReader reader_;
    HistoryImporter importer_;
    std::optional<PendingDays> pendingDays_;
    Done done_;
    int linesRead_ = 0;
};

} // namespace solvano
