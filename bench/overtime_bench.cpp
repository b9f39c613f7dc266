// SPDX-License-Identifier: GPL-3.0-or-later
// The rates over time with the ECB's whole history held: opening the window
// to the first paint of its chart (the first time with the chart module
// loaded as the program loads it), changing the pair or the range to the
// next paint, and a hover to the next paint. Medians of wall-clock times
// on Qt's offscreen platform.
#include "core/history/historystore.h"
#include "core/settings/model.h"
#include "core/settings/seriesrange.h"
#include "core/settings/settingsstore.h"
#include "core/updates/historyfile.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "ui/currencycombo.h"
#include "ui/mainwindow.h"
#include "ui/overtimewindow.h"
#include "ui/windows.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <vector>

using namespace solvano;

namespace {

// Set when the chart's viewport has painted.
class PaintWatch : public QObject {
public:
    // Shared between the filter, which sets it, and the timing functions, which clear it before
    // they wait.
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // A filter sees the event before the viewport does. waitForPaint still returns after the
        // painting, because it tests the flag only when processEvents has come back.
        if (event->type() == QEvent::Paint)
            painted = true;
        // False lets the event go on to the viewport; true would swallow it and the chart would
        // not draw.
        return false;
    }
};

// One watch serves the viewports of all rounds. Qt drops the filter by itself when a viewport is
// destroyed.
PaintWatch watch;

// There is no time limit, so callers must make sure that a paint is on its way.
void waitForPaint() {
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The chart's widget has to be a scroll area. Such a widget draws and takes the mouse in its
// viewport, so both the filter and the hover events belong there.
QWidget *chartViewport(ui::OverTimeWindow &window) {
    return qobject_cast<QAbstractScrollArea *>(window.chart->widget())->viewport();
}

// Takes a copy, so the caller's order stays as it was. The list must not be empty; an even count
// gives the upper of the two middle values, so six values give the fourth smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The chart module as the program loads it, from the build tree.
ui::PairChartFactory moduleFactory() {
    return [](QWidget *parent) {
        // Static, so the module is loaded by the first chart only and later charts reuse the
        // function. This is why main keeps the first opening apart. RTLD_NOW resolves the module's
        // symbols during that load instead of at later calls.
        static auto create = [] {
            void *module = dlopen(SOLVANO_CHART_MODULE, RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                std::fprintf(stderr, "%s\n", dlerror());
                std::exit(1);
            }
            // The cast checks nothing: the module must export this very name, unmangled, with this
            // signature.
            return reinterpret_cast<ui::PairChart *(*)(QWidget *)>(
                dlsym(module, "solvanoCreatePairChart"));
        }();
        return create(parent);
    };
}

// From the menu item to the chart's first paint.
double openToFirstPaint(ui::Windows &windows) {
    QElapsedTimer timer;
    timer.start();
    windows.main().overTimeAction->trigger();
    ui::OverTimeWindow &window = windows.overTime();
    // The chart must exist by the time the action's trigger returns, or there is no viewport to
    // watch.
    if (!window.chart)
        std::exit(1);
    chartViewport(window)->installEventFilter(&watch);
    // The filter goes on only after the trigger, so the paint that counts is the first one
    // delivered from here on.
    watch.painted = false;
    waitForPaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The time covers both the change itself and the wait. The flag is cleared first, so a paint made
// directly inside the change counts too.
template <class Change> double toNextPaint(Change change) {
    watch.painted = false;
    QElapsedTimer timer;
    timer.start();
    change();
    waitForPaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    // Must come before QApplication, which picks its platform when it is constructed. A platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    // Set before the first SettingsStore is made, to keep the benchmark's settings in the
    // temporary folder.
    setRegistryFilePath(folder.filePath(QStringLiteral("registry.reg")));
    const QDate today(2026, 4, 15);
    // Fixes the current time at noon on 2026-04-15, so runs on different days work with the same
    // today.
    setClockForTesting([today] { return QDateTime(today, QTime(12, 0)); });
    HistoryStore history(folder.filePath(QStringLiteral("rates.sqlite")));
    QFile fixture(QStringLiteral(SOLVANO_HISTORY_FIXTURE));
    if (!fixture.open(QIODevice::ReadOnly))
        return 1;
    history.import(readHistoryDocument(fixture.readAll(), QDateTime(today, QTime(12, 0))));
    // The window opens on the whole history of the dollar against the euro.
    {
        SettingsStore settings;
        settings.saveOverTime(QSize(600, 500), QStringLiteral("USD"), QStringLiteral("EUR"),
                              SeriesRange::All);
    }

    std::vector<double> opens;
    double first = 0;
    std::vector<double> pairs;
    std::vector<double> ranges;
    std::vector<double> hovers;
    for (int round = 0; round < 7; ++round) {
        // Model, settings and windows are new in each round, so each opening builds its window
        // again; only the history store and the loaded module carry over.
        Model model;
        SettingsStore settings;
        ui::Windows windows(model, settings, {}, {&history, moduleFactory()});
        windows.main().show();
        // Handles the main window's pending events before the clock starts.
        QApplication::processEvents();
        const double open = openToFirstPaint(windows);
        if (round == 0)
            first = open;
        else
            opens.push_back(open);
        ui::OverTimeWindow &window = windows.overTime();
        for (int i = 0; i < 5; ++i) {
            // The window opens on the dollar, so going to the yen and back changes the selection
            // each time. Setting the text already selected would send no signal, and the wait for
            // a paint would not end.
            pairs.push_back(toNextPaint(
                [&] { window.fromCombo->setCurrentText(QStringLiteral("Japanese YEN")); }));
            pairs.push_back(toNextPaint(
                [&] { window.fromCombo->setCurrentText(QStringLiteral("USA Dollars")); }));
            // The same holds here: two different indexes, so that each call is a real change.
            ranges.push_back(toNextPaint([&] { window.rangeCombo->setCurrentIndex(2); }));
            ranges.push_back(toNextPaint([&] { window.rangeCombo->setCurrentIndex(4); }));
        }
        QWidget *viewport = chartViewport(window);
        // Twenty positions, x from 100 to 480, which makes 140 hovers over the seven rounds.
        for (int x = 100; x < 500; x += 20) {
            hovers.push_back(toNextPaint([&] {
                QMouseEvent move(QEvent::MouseMove, QPointF(x, 150),
                                 viewport->mapToGlobal(QPointF(x, 150)), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                // Delivered straight to the viewport, without passing through the platform's
                // input.
                QApplication::sendEvent(viewport, &move);
            }));
        }
        window.close();
    }
    // A single measurement, as the module is loaded only once per run.
    std::printf("open to first paint, module loaded then: %6.1f ms   (target <= 150)\n", first);
    std::printf("open to first paint, again (median):     %6.1f ms   (target <= 150)\n",
                median(opens));
    std::printf("pair change to paint (median of %zu):    %6.1f ms   (target <= 100), worst %.1f\n",
                pairs.size(), median(pairs), *std::max_element(pairs.begin(), pairs.end()));
    std::printf("range change to paint (median of %zu):   %6.1f ms   (target <= 100), worst %.1f\n",
                ranges.size(), median(ranges), *std::max_element(ranges.begin(), ranges.end()));
    std::printf("hover to paint (median of %zu):         %6.1f ms   (target <= 16), worst %.1f\n",
                hovers.size(), median(hovers), *std::max_element(hovers.begin(), hovers.end()));
    return 0;
}
