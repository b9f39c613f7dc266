// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows.h"

#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/settings/model.h"
#include "core/settings/settingsstore.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "ui/clearplacement.h"
#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/firstpaint.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/overtimewindow.h"
#include "ui/rateswindow.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>

namespace solvano::ui {

// Builds the program's windows and the automatic refresh over a shared model and settings store,
// and joins them by signals. Showing the main window runs the settings load, and its first paint
// lets the first run's language be saved. Kept rates and applied refreshes lead back to the main
// window, which converts again. A window that hides may hand the focus back to the main window,
// whose activation applies the language. The "Rates over time" window joins on its first request.
// The rate sources must be set before construction, because an address from them goes into the
// model here.
Windows::Windows(Model &model, SettingsStore &store, AutoRefresh::Timing refreshTiming,
                 OverTimeNeeds overTimeNeeds)
    : model_(model), store_(store), overTimeNeeds_(std::move(overTimeNeeds)) {
    // The rates window's design-time address; the settings load replaces it.
    Rates rates = model_.rates();
    // The local rates are a copy, so the address counts only once setRates() hands them back.
    rates.address = rateSources().teletextAddress();
    model_.setRates(rates);

    main_ = std::make_unique<MainWindow>(model_);
    // The order matters: this window is given the main window, the rates window is given this one,
    // and connectWindows() needs all of them and the refresh built.
    configuration_ = std::make_unique<ConfigurationWindow>(model_, store_, main_.get());
    help_ = std::make_unique<HelpWindow>();
    // Every ECB document that comes in adds its days to the store of past rates.
    const QString historyPath = overTimeNeeds_.history ? overTimeNeeds_.history->path() : QString();
    rates_ = std::make_unique<RatesWindow>(model_, store_, configuration_.get(), historyPath);
    refresh_ = std::make_unique<AutoRefresh>(model_, store_, refreshTiming, historyPath);
    connectWindows();
    afterFirstPaint(main_.get(), [this] {
        // Set before the call below, which would otherwise only put the code aside again and never
        // save it.
        painted_ = true;
        if (firstRunLanguage_)
            recordFirstRunLanguage(*std::exchange(firstRunLanguage_, std::nullopt));
    });
}

// Before the first paint the code is only kept, a later one replacing an earlier; the paint
// callback takes it out and calls again, and then it is saved.
void Windows::recordFirstRunLanguage(int code) {
    if (!painted_) {
        firstRunLanguage_ = code;
        return;
    }
    guarded([this, code] { store_.saveLanguage(code); });
}

// The refresh first: it must not apply into windows already gone.
Windows::~Windows() {
    // Explicit, because the members' reverse order of declaration would destroy overTime_ before
    // refresh_. The windows then go before those they were built with: rates_ before
    // configuration_, configuration_ before main_.
    refresh_.reset();
    overTime_.reset();
    rates_.reset();
    help_.reset();
    configuration_.reset();
    main_.reset();
}

// Runs once, when the windows and the refresh exist. Each connection has a receiver or context
// object and ends with it. The "Rates over time" window is not built yet, so overTime() makes its
// connections.
void Windows::connectWindows() {
    MainWindow *main = main_.get();
    ConfigurationWindow *configuration = configuration_.get();
    RatesWindow *rates = rates_.get();
    AutoRefresh *refresh = refresh_.get();
    main->setOwnWindows({configuration, help_.get(), rates});

    QObject::connect(main, &MainWindow::firstShown, main, [this] { loadSettings(); });
    QObject::connect(main, &MainWindow::activatedFromOwnWindow, main, [this] { applyLanguage(); });
    // The window is shown first and moved afterwards: under a main window 40 high on the outside,
    // it goes to 62, 131.
    QObject::connect(main, &MainWindow::configureRequested, main, [=](bool fromPopup) {
        showWindow(configuration);
        // In compact mode at the bottom the configuration window would open
        // off the screen; put it near the top-left corner instead.
        if (fromPopup && main->compactModeAtBottom())
            moveOuter(configuration, QPoint(62, outerGeometry(main).height() + 91));
    });
    QObject::connect(main, &MainWindow::helpRequested, main, [this] { showWindow(help_.get()); });
    QObject::connect(main, &MainWindow::overTimeRequested, main, [this] { showOverTime(); });
    // A window in front of a main window that stays on top stays above it.
    QObject::connect(main->stayOnTopAction, &QAction::toggled, main, [this](bool onTop) {
        // Nothing is lost when the window is not built yet, since showOverTime() sets this at each
        // showing.
        if (overTime_)
            setTopmost(overTime_.get(), onTop);
    });
    QObject::connect(main, &MainWindow::compactModeEntered, main, [=] {
        uncheckRadio(rates->compactModeButton);
        configuration->close();
        rates->close();
    });
    QObject::connect(main, &MainWindow::compactModeLeft, main, [=] {
        configuration->close();
        rates->close();
    });

    QObject::connect(configuration, &ConfigurationWindow::advancedRequested, configuration,
                     [=] { showWindow(rates); });
    // The rates window is opened from the configuration window and does not outlast it on the
    // screen.
    QObject::connect(configuration, &ConfigurationWindow::closed, configuration,
                     [=] { rates->close(); });
    QObject::connect(configuration, &ConfigurationWindow::accepted, configuration, [=] {
        main->clearAmount();
        rates->close();
    });

    QObject::connect(rates, &RatesWindow::updateRequested, rates, [=] { refresh->abort(); });
    // The factor saved with the rates converts at once.
    QObject::connect(rates, &RatesWindow::ratesKept, rates, [=] {
        // The pair is brought up to date before the amount is converted.
        configuration->showChosenPair();
        guarded([main] { main->convertAmount(); });
    });
    QObject::connect(rates, &RatesWindow::compactModeRequested, rates,
                     [=] { main->enterCompactModeFromRates(); });

    // A downloaded refresh waits while the user may be editing the choice or
    // the rates.
    auto userMayBeEditing = [=] {
        refresh->setUserMayBeEditing(configuration->isVisible() || rates->isVisible());
    };
    // The help window is here for the focus; its showing or hiding leaves the editing state as it
    // was, because only the other two count there.
    for (SecondaryWindow *window :
         {static_cast<SecondaryWindow *>(configuration),
          static_cast<SecondaryWindow *>(help_.get()), static_cast<SecondaryWindow *>(rates)}) {
        QObject::connect(window, &SecondaryWindow::shown, window, userMayBeEditing);
        QObject::connect(window, &SecondaryWindow::hidden, window, [=, this] {
            returnFocusToMain(window);
            userMayBeEditing();
        });
    }

    QObject::connect(refresh, &AutoRefresh::checked, main, [this] { showRateOrigin(); });
    QObject::connect(refresh, &AutoRefresh::adoptedFile, configuration,
                     [configuration] { configuration->showChosenPair(); });
    QObject::connect(refresh, &AutoRefresh::applied, main,
                     [main] { guarded([main] { main->convertAmount(); }); });
    QObject::connect(&model_, &Model::conversionChanged, main, [this] { showRateOrigin(); });
    QObject::connect(&model_, &Model::refreshFailureChanged, main, [this] { showRateOrigin(); });
}

// Later calls return the window built by the first. Without a history store it throws before
// anything is built, so the next call fails in the same way.
OverTimeWindow &Windows::overTime() {
    if (overTime_)
        return *overTime_;
    if (!overTimeNeeds_.history)
        throw Error(QStringLiteral("The rates over time have no store of past rates"));
    overTime_ = std::make_unique<OverTimeWindow>(
        OverTimeWindow::Needs{model_, store_, *overTimeNeeds_.history, rateSources().ecbHistory,
                              overTimeNeeds_.chartFactory});
    OverTimeWindow *window = overTime_.get();
    // The list given in connectWindows() lacked this window, so the main window gets the full list
    // again.
    main_->setOwnWindows({configuration_.get(), help_.get(), rates_.get(), window});
    QObject::connect(window, &SecondaryWindow::hidden, window,
                     [this, window] { returnFocusToMain(window); });
    QObject::connect(window, &OverTimeWindow::historyImported, refresh_.get(),
                     &AutoRefresh::takeNewestHeld);
    return *overTime_;
}

void Windows::showOverTime() {
    OverTimeWindow &window = overTime();
    // Read before showWindow(), after which the window would count as visible. Only a window that
    // was hidden is placed; one already open stays where the user put it.
    const bool opening = !window.isVisible();
    // Compact mode keeps the main window on top whatever the menu's check.
    setTopmost(&window, main_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    showWindow(&window);
    if (opening)
        placeWindowClearOf(&window, main_.get());
}

void Windows::startRefreshAfterFirstPaint() {
    afterFirstPaint(main_.get(), [this] { refresh_->start(); });
}

// When a secondary window hides and no other is left, the main window takes
// the focus back, and so applies the language.
void Windows::returnFocusToMain(QWidget *hidden) {
    // The hidden window may still be reported as the active one, which counts as none. Any other
    // active window, the main one included, keeps the focus.
    QWidget *active = QApplication::activeWindow();
    if (active && active != hidden)
        return;
    // The overTime_ entry is null until that window is built, hence the test for null below.
    for (QWidget *other :
         {static_cast<QWidget *>(configuration_.get()), static_cast<QWidget *>(help_.get()),
          static_cast<QWidget *>(rates_.get()), static_cast<QWidget *>(overTime_.get())})
        if (other && other != hidden && other->isVisible())
            return;
    // A main window that is itself hidden is left alone.
    if (main_->isVisible())
        main_->activateWindow();
}

} // namespace solvano::ui
