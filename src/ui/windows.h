// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/updates/autorefresh.h"
#include "ui/pairchart.h"

#include <memory>
#include <optional>

namespace solvano {
class HistoryStore;
class Model;
class SettingsStore;
struct CaptionRow;
} // namespace solvano

namespace solvano::ui {

class ConfigurationWindow;
class HelpWindow;
class MainWindow;
class OverTimeWindow;
class RatesWindow;

// What the "Rates over time" window needs beside the model and settings.
struct OverTimeNeeds {
    HistoryStore *history = nullptr;
    PairChartFactory chartFactory;
};

// The four windows and the automatic refresh, over one model and one
// settings store, connected to each other: main builds this once, the window
// tests once per test. Only the main window is shown at first; showing it
// runs the settings load. The "Rates over time" window is built when it is
// first asked for, with the store of past rates and the chart's factory.
class Windows {
public:
    Windows(Model &model, SettingsStore &store, AutoRefresh::Timing refreshTiming = {},
            OverTimeNeeds overTimeNeeds = {});
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    MainWindow &main() { return *main_; }
    ConfigurationWindow &configuration() { return *configuration_; }
    HelpWindow &help() { return *help_; }
    RatesWindow &rates() { return *rates_; }
    AutoRefresh &refresh() { return *refresh_; }
    // Built at the first call.
    OverTimeWindow &overTime();
    // Shows it in front of the main window, above it while the main window
    // stays on top, and clear of it where the screen allows when it opens.
    void showOverTime();
    bool hasOverTime() const { return overTime_ != nullptr; }

    // The refresh begins once the main window has been painted, so the
    // first paint never waits for it.
    void startRefreshAfterFirstPaint();

    // The control that a row of the caption table names ("Form1", "Form2",
    // "Form4" and an object name); nullptr when there is none.
    QObject *captionTarget(const CaptionRow &row) const;

    // The settings into the model, at the main window's first showing.
    void loadSettings();
    // The captions of the model's language, whenever the focus returns to
    // the main window from another of the program's windows.
    void applyLanguage();

private:
    void connectWindows();
    // Saved once the main window has been painted: nothing before the first
    // paint waits for the settings' lock.
    void recordFirstRunLanguage(int code);
    void showRateOrigin();
    void returnFocusToMain(QWidget *hidden);
    void userMayBeEditingChanged();

    Model &model_;
    SettingsStore &store_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<ConfigurationWindow> configuration_;
    std::unique_ptr<HelpWindow> help_;
    std::unique_ptr<RatesWindow> rates_;
    std::unique_ptr<AutoRefresh> refresh_;
    OverTimeNeeds overTimeNeeds_;
    std::unique_ptr<OverTimeWindow> overTime_;
    bool painted_ = false;
    std::optional<int> firstRunLanguage_;
};

} // namespace solvano::ui
