// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/updates/documentdownload.h"
#include "core/updates/historyimporter.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace solvano {

// The ECB's whole history brought into the store: downloaded in the
// background (the windows keep working), then read and imported on a worker.
// It reports its bytes, then its days, a few times a second; a failure or
// a cancel keeps everything the store held.
class HistoryDownload : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(HistoryDownload)
public:
    HistoryDownload(QString address, QString storePath, QObject *parent);
    ~HistoryDownload() override;

    // Throws the client's HttpError at once for an address it refuses.
    void start();
    void cancel();
    bool isRunning() const { return running_; }
    const QString &address() const { return address_; }

    // The client, for tests that shorten its bounds.
    HttpClient &client();

signals:
    void bytesArrived(qint64 bytes);
    void daysImported(qsizetype written, qsizetype total); // total 0 while reading
    void imported(const HistoryImporter::Result &result);
    void failed(const QString &reason); // what failed and where
    void cancelled();

private:
    void downloaded(QByteArray document, std::exception_ptr failure);
    void importEnded(HistoryImporter::Result result);
    void tick();

    QString address_;
    QString storePath_;
    DocumentDownload download_;
    HistoryImporter importer_;
    QTimer ticker_;
    bool running_ = false;
};

} // namespace solvano
