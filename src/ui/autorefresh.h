// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QWidget;

// Keeps the rates current by themselves while the rates window's address is
// the ECB's: a check every few minutes, a download when the ECB has published
// a day newer than the one shown, at most one an hour. Runs without a nested
// event loop and never shows a box; a failure is only remembered, for the
// main window's tooltip.
namespace solvano::ui {

// Starts the refresh shortly after `window` has been painted for the first
// time, so the first paint never waits for it.
void startAutoRefreshAfterFirstPaint(QWidget *window);

// The rates window's Ok: a running automatic download ends unused, and a
// downloaded result still waiting to be applied is dropped. Not a failure.
void abortAutomaticRefresh();

// The last automatic attempt, when it failed.
struct RefreshFailure {
    QDateTime when;
    QString reason;
};
std::optional<RefreshFailure> lastRefreshFailure();

// Test only. The program reads the real clock and uses the default times.
struct RefreshTiming {
    // Starting the first download costs the window some milliseconds (Qt
    // sets up its network stack then); a moment's wait keeps that out of
    // the start-up.
    std::chrono::milliseconds firstCheckAfter = std::chrono::seconds(1);
    std::chrono::milliseconds checkEvery = std::chrono::minutes(5);
    std::chrono::milliseconds downloadGap = std::chrono::hours(1);
};
// The clock the refresh reads: the real one unless a test set another.
QDateTime currentRefreshTime();
void setRefreshClockForTesting(std::function<QDateTime()> clock); // empty: the real clock
void setRefreshTimingForTesting(const RefreshTiming &timing);
bool automaticDownloadRunning();

} // namespace solvano::ui
