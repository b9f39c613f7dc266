// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/autorefresh.h"

#include "core/currencies/currency.h"
#include "core/currencies/ecbcalendar.h"
#include "core/currencies/sources.h"
#include "core/history/historygap.h"
#include "core/history/historystore.h"
#include "core/pastdays/newestheld.h"
#include "core/settings/settingsrestore.h"
#include "core/settings/settingsstore.h"
#include "core/updates/historydownload.h"
#include "platform/clock.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "platform/httpclient.h"
#include "platform/regional.h"

namespace solvano {
namespace {

// At most once per `gap`: true, with `last` set to `now`, when a whole gap
// has passed since `last` (or there was none). A clock set back counts as
// time passed.
bool takeTurn(QDateTime &last, const QDateTime &now, std::chrono::milliseconds gap) {
    if (last.isValid()) {
        const qint64 since = last.msecsTo(now);
        if (since >= 0 && since < qint64(gap.count()))
            return false;
    }
    last = now;
    return true;
}

bool isTheEcbs(const QString &address) {
    return classifySource(address, rateSources()) == SourceKind::Ecb;
}

} // namespace

AutoRefresh::AutoRefresh(Model &model, SettingsStore &store, Timing timing, QString historyPath)
    : model_(model), store_(store), timing_(timing), historyPath_(std::move(historyPath)),
      updater_(new RateUpdater(this)) {
    // Wall-clock times decide, read at each tick: a timer stands still while
    // the machine sleeps, so after waking the next check comes within one
    // interval and finds the hour long past.
    timer_.setInterval(timing_.checkEvery);
    connect(&timer_, &QTimer::timeout, this, &AutoRefresh::check);
}

AutoRefresh::~AutoRefresh() = default;

void AutoRefresh::start() {
    if (timer_.isActive())
        return;
    timer_.start();
    QTimer::singleShot(timing_.firstCheckAfter, this, &AutoRefresh::check);
}

bool AutoRefresh::downloading() const {
    return updater_->isBusy();
}

void AutoRefresh::check() {
    emit checked();
    if (waiting_) {
        applyWhenUserDone();
        return;
    }
    // What was kept decides, never an address or rates only typed.
    if (!isTheEcbs(model_.savedAddress()))
        return;
    const QDateTime time = currentTime();
    // Within the hour after a download, as a download would wait: rates the
    // user kept meanwhile stand.
    if (!lastDownload_.isValid() || lastDownload_.msecsTo(time) < 0 ||
        lastDownload_.msecsTo(time) >= qint64(timing_.downloadGap.count()))
        takeNewestHeld();
    fillHistoryGap(time);
    if (downloading() || waiting_)
        return;
    if (!ratesAreDue(model_.savedDay(), time))
        return;
    if (!takeTurn(lastDownload_, time, timing_.downloadGap))
        return;
    download();
}

// The Ok button's updater: same limits and TLS trust, its own client.
void AutoRefresh::download() {
    downloadAddress_ = model_.savedAddress();
    downloadRevision_ = model_.ratesRevision();
    try {
        updater_->start(
            downloadAddress_, SourceKind::Ecb, [] { return false; },
            [this](RateUpdater::Result result) { read(std::move(result)); });
    } catch (...) {
        recordFailure(errorMessage(std::current_exception()));
    }
}

// The ECB's reader is all or nothing: a failure brought no rate.
void AutoRefresh::read(RateUpdater::Result result) {
    if (result.failure) {
        recordFailure(errorMessage(result.failure));
        return;
    }
    waiting_ = Download{std::move(result), downloadAddress_, downloadRevision_};
    model_.setRefreshFailure(std::nullopt);
    applyWhenUserDone();
}

void AutoRefresh::setUserMayBeEditing(bool editing) {
    userMayBeEditing_ = editing;
    if (!editing && waiting_)
        QTimer::singleShot(0, this, &AutoRefresh::applyWhenUserDone);
}

void AutoRefresh::applyWhenUserDone() {
    if (!waiting_ || userMayBeEditing_)
        return;
    const Download result = *std::exchange(waiting_, std::nullopt);
    try {
        apply(result);
    } catch (const SettingsLockedError &error) {
        // Another program holds the settings: the same result is tried
        // again at the next check.
        waiting_ = result;
        recordFailure(error.message());
        return;
    } catch (...) {
        recordFailure(errorMessage(std::current_exception()));
    }
    // The ECB published these days whatever became of the save.
    updater_->keepDays(result.read, historyPath_,
                       [this](std::exception_ptr failure) { model_.setDaysFailure(failure); });
}

// Only when nobody changed the rates or their address since the download
// began: the user's own rates win. The save decides from the file as it is
// then (its pair, address and rates), and the model follows what it wrote;
// when another program or a hand edit had changed the file, the windows
// show what the file holds now. Whatever fails leaves the model and the
// settings as they were.
void AutoRefresh::apply(const Download &result) {
    const DocumentRates &document = result.read.document;
    if (!isTheEcbs(model_.savedAddress()) || model_.savedAddress() != result.address)
        return;
    if (model_.ratesRevision() != result.ratesRevision) {
        recordFailure(QStringLiteral("The rates were changed while the ECB's were downloaded; "
                                     "the downloaded rates were not used."));
        return;
    }
    const RefreshSave saved = store_.saveRefresh(document, result.address);
    if (saved.changedElsewhere) {
        restoreRates(model_, saved.settings);
        if (saved.settings.choice)
            restoreChoice(model_, *saved.settings.choice);
        emit adoptedFile();
        emit applied();
        return;
    }
    if (!saved.written)
        return;
    model_.applyDocument(document);
    model_.setSavedRates(saved.savedRates);
    if (saved.factor) {
        Conversion conversion = model_.conversion();
        conversion.factor = *saved.factor;
        // The factor came from the file's rates, not from whatever is shown.
        conversion.basis = FactorBasis::of(conversion, model_.savedRates());
        model_.setConversion(conversion);
    }
    emit applied();
}

void AutoRefresh::takeNewestHeld() {
    if (historyPath_.isEmpty() || waiting_ || downloading() || !isTheEcbs(model_.savedAddress()))
        return;
    // Rates typed, or brought by Ok, and not kept win, as over a download.
    const RateBook unsaved = model_.unsavedRates();
    if (!unsaved.rates().isEmpty() || !unsaved.fieldsDay().isEmpty())
        return;
    const QDateTime now = currentTime();
    std::optional<DocumentRates> newest;
    try {
        newest = newestHeldDocument(HistoryStore(historyPath_, kWindowStoreBusyTimeout), now);
    } catch (...) {
        // Told in the tooltip; nothing leaves the timer's slot.
        model_.setGapFailure(std::current_exception());
        return;
    }
    if (!newest || !takesOver(model_.savedAddress(), model_.savedDay(), *newest, now))
        return;
    RateUpdater::Result held;
    held.document = std::move(*newest);
    waiting_ = Download{std::move(held), model_.savedAddress(), model_.ratesRevision()};
    applyWhenUserDone();
}

// A look at the store at most once an hour, and a download only when days
// are missing; in the background, a failure only in the tooltip.
void AutoRefresh::fillHistoryGap(const QDateTime &time) {
    if (historyPath_.isEmpty() || gapDownload_)
        return;
    if (!takeTurn(lastGapLook_, time, timing_.downloadGap))
        return;
    HistoryGap gap = HistoryGap::None;
    try {
        gap = historyGap(HistoryStore(historyPath_, kWindowStoreBusyTimeout), time);
    } catch (...) {
        // A store that cannot be read, told in the tooltip; nothing leaves
        // the timer's slot.
        model_.setGapFailure(std::current_exception());
        return;
    }
    if (gap == HistoryGap::None)
        return;
    const QString address =
        gap == HistoryGap::Recent ? rateSources().ecb90Days : rateSources().ecbHistory;
    gapDownload_ = new HistoryDownload(address, historyPath_, this);
    connect(gapDownload_, &HistoryDownload::imported, this, [this] { gapFilled({}); });
    connect(gapDownload_, &HistoryDownload::failed, this, &AutoRefresh::gapFilled);
    try {
        gapDownload_->start();
    } catch (...) {
        gapFilled(errorMessage(std::current_exception()));
    }
}

// Told apart from the rates' own refresh, whose success would clear it.
void AutoRefresh::gapFilled(const QString &failure) {
    model_.setGapFailure(failure.isEmpty() ? nullptr : std::make_exception_ptr(Error(failure)));
    std::exchange(gapDownload_, nullptr)->deleteLater();
    if (failure.isEmpty())
        takeNewestHeld();
    emit gapFillEnded();
}

void AutoRefresh::recordFailure(const QString &reason) {
    model_.setRefreshFailure(RefreshFailure{currentTime(), reason});
}

void AutoRefresh::abort() {
    updater_->abort();
    waiting_.reset();
}

} // namespace solvano
