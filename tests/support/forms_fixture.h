// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/qt_printers.h"

#include "core/currencies/sources.h"
#include "core/updates/autorefresh.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace solvano {
struct RateSources;
class HistoryStore;
class Model;
class SettingsStore;
namespace test {
class LocalHttpServer;
}
namespace ui {
class ConfigurationWindow;
class HelpWindow;
class MainWindow;
class OverTimeWindow;
class RatesWindow;
class Windows;
} // namespace ui
} // namespace solvano

// A fresh model, settings store and set of the four windows per test, on a
// system with the given decimal separator, with a temporary registry file
// and the error box replaced by a recorder. Nothing is shown until start().
class FormsTest : public ::testing::Test {
public:
    // The windows of the running test, for the tests' tables and helpers.
    static inline solvano::ui::MainWindow *mainWindow = nullptr;
    static inline solvano::ui::ConfigurationWindow *configWindow = nullptr;
    static inline solvano::ui::HelpWindow *helpWindow = nullptr;
    static inline solvano::ui::RatesWindow *ratesWindow = nullptr;
    static inline solvano::Model *model = nullptr;
    static inline solvano::ui::Windows *windows = nullptr;

protected:
    FormsTest();
    ~FormsTest() override;
    void SetUp() override;
    void TearDown() override;

    // The automatic refresh's times; a test of the refresh shortens them.
    virtual solvano::AutoRefresh::Timing refreshTiming() const { return {}; }
    // The rate sources the windows are made with: the defaults, every host
    // moved to a closed port on 127.0.0.1 so that nothing leaves the machine.
    virtual solvano::RateSources rateSourcesForTest() const;
    // Where the store of past rates is: in the test's folder.
    virtual QString historyPathForTest() const;

    void useSeparator(QChar separator);
    void useSystemLocale(const QString &localeId);
    void useScreenResolution(const QString &resolution); // "800,600"
    void start(); // shows the main window: the settings load runs
    // Quits and starts again on the same settings file: a new model and new
    // windows, shown.
    void restart();
    // The teletext host and the third quotes address, "/quotes.txt", on `server`.
    static void useRateServer(const solvano::test::LocalHttpServer &server);

    // The rates window's Ok for the address, waiting for its download to end.
    static void pressRatesOk(const QString &address);
    static void waitForRatesUpdate(); // after a click on Ok
    // What the rates window shows: the six rates, then the date.
    static QStringList rateWindowFields();

    // The store of past rates the "Rates over time" window reads, in the
    // test's folder; empty until a test imports into it.
    solvano::HistoryStore &historyStore() { return *history_; }
    // The "Rates over time" window, opened from the menu bar.
    static solvano::ui::OverTimeWindow *openOverTime();

    static QString stored(const QString &name); // a value of the settings key
    static void store(const QString &name, const QString &value);

    QTemporaryDir folder_;
    QStringList errors_;

private:
    void createWindows();
    void destroyWindows();

    std::unique_ptr<solvano::Model> model_;
    std::unique_ptr<solvano::SettingsStore> store_;
    std::unique_ptr<solvano::HistoryStore> history_;
    std::unique_ptr<solvano::ui::Windows> windows_;
};

// The same tests on a decimal-comma and a decimal-dot system.
class FormsOnBothSystems : public FormsTest, public ::testing::WithParamInterface<QChar> {
protected:
    void SetUp() override;
    QChar sep() const { return GetParam(); }
    // "1,5" on a comma system, "1.5" on a dot system.
    QString local(QString text) const;
};

void processEvents();
