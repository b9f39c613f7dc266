// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/model.h"
#include "core/updates/rateupdater.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <exception>
#include <optional>

namespace solvano {

class HistoryDownload;
class SettingsStore;

// Keeps the rates current by themselves while their address is the ECB's: a
// check every few minutes, a download when the ECB has published a day newer
// than the rates' day, at most one an hour. It never shows a box; a failure
// is only recorded in the model, for the main window's tooltip. It applies
// the rates of its document, their day and the factor of the pair together
// in one save, or nothing; then the document's days go to the store of past
// rates. Only the saved address and day drive it. Once the store holds the
// whole history it keeps it complete: the days missing after the newest
// held come from the 90-day feed, or after a long time away from the whole
// history again, at most once an hour.
class AutoRefresh : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(AutoRefresh)
public:
    struct Timing {
        // Starting the first download costs the window some milliseconds (Qt
        // sets up its network stack then); a moment's wait keeps that out of
        // the start-up.
        std::chrono::milliseconds firstCheckAfter = std::chrono::seconds(1);
        std::chrono::milliseconds checkEvery = std::chrono::minutes(5);
        std::chrono::milliseconds downloadGap = std::chrono::hours(1);
    };

    // An ECB document's days go to the store of past rates at `historyPath`
    // (none when empty).
    AutoRefresh(Model &model, SettingsStore &store, Timing timing, QString historyPath = {});
    ~AutoRefresh() override;

    // The first check after Timing::firstCheckAfter, then one every checkEvery.
    void start();
    // The rates window's Ok: a running download ends unused, and a result
    // still waiting to be applied is dropped. Not a failure.
    void abort();
    // While the user may be editing the configuration or the rates, a
    // downloaded result waits.
    void setUserMayBeEditing(bool editing);
    bool downloading() const; // or reading what it downloaded
    // The updater, for tests that shorten its bounds or wait for its days.
    RateUpdater &updater() { return *updater_; }

    void check();
    // A day the store of past rates holds that is newer than the saved
    // rates' is applied as if it had just been downloaded: the same save,
    // without a download.
    void takeNewestHeld();

signals:
    void checked();      // the rates' day may have fallen behind a publication
    void applied();      // new rates and factor are in the model and the settings
    void gapFillEnded(); // the days missing were imported, or failed to be
    // The model now holds the settings file's pair, factor and rates, which
    // another program or a hand edit had changed.
    void adoptedFile();

private:
    struct Download {
        RateUpdater::Result read;
        QString address;
        quint64 ratesRevision; // the model's rates when the download began
    };

    void download();
    void read(RateUpdater::Result result);
    void applyWhenUserDone();
    void apply(const Download &result);
    void recordFailure(const QString &reason);
    void fillHistoryGap(const QDateTime &time);
    void gapFilled(const QString &failure);

    Model &model_;
    SettingsStore &store_;
    Timing timing_;
    QString historyPath_;
    RateUpdater *updater_;
    QTimer timer_;
    QDateTime lastDownload_;
    QDateTime lastGapLook_;
    HistoryDownload *gapDownload_ = nullptr;
    QString downloadAddress_;
    quint64 downloadRevision_ = 0;
    std::optional<Download> waiting_; // downloaded while the user may be editing
    bool userMayBeEditing_ = false;
};

} // namespace solvano
