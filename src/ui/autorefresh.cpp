// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/autorefresh.h"

#include "core/currency.h"
#include "core/ecbcalendar.h"
#include "core/settingsstore.h"
#include "core/sources.h"
#include "platform/clock.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "platform/httpclient.h"
#include "platform/regional.h"

namespace solvano::ui {
namespace {

bool isTheEcbs(const QString &address) {
    return classifySource(address, rateSources()) == SourceKind::Ecb;
}

bool pairUsesRates(const Conversion &conversion) {
    return hasFloatingRate(conversion.primary) || hasFloatingRate(conversion.secondary);
}

} // namespace

AutoRefresh::AutoRefresh(Model &model, SettingsStore &store, Timing timing)
    : model_(model), store_(store), timing_(timing), client_(new HttpClient(this)) {
    // Wall-clock times decide, read at each tick: a timer stands still while
    // the machine sleeps, so after waking the next check comes within one
    // interval and finds the hour long past.
    timer_.setInterval(timing_.checkEvery);
    connect(&timer_, &QTimer::timeout, this, &AutoRefresh::check);
}

// The client, a child, would outlive the buffer it writes to: end its
// download first.
AutoRefresh::~AutoRefresh() {
    client_->abort();
}

void AutoRefresh::start() {
    if (timer_.isActive())
        return;
    timer_.start();
    QTimer::singleShot(timing_.firstCheckAfter, this, &AutoRefresh::check);
}

bool AutoRefresh::downloading() const {
    return client_->isBusy() || reader_.isBusy();
}

void AutoRefresh::check() {
    emit checked();
    if (waiting_) {
        applyWhenUserDone();
        return;
    }
    if (downloading() || !isTheEcbs(model_.rates().address))
        return;
    const QDateTime time = currentTime();
    if (!ratesAreDue(model_.rates().day, time))
        return;
    if (lastDownload_.isValid()) {
        const qint64 since = lastDownload_.msecsTo(time);
        // A clock set back counts as time passed.
        if (since >= 0 && since < qint64(timing_.downloadGap.count()))
            return;
    }
    lastDownload_ = time;
    download();
}

// The Ok button's download: same limits and TLS trust, its own client and
// buffer.
void AutoRefresh::download() {
    buffer_.clear();
    downloadAddress_ = model_.rates().address;
    downloadRevision_ = model_.ratesRevision();
    client_->setUrl(downloadAddress_);
    client_->setReceiveBuffer(&buffer_);
    try {
        client_->start([this](std::exception_ptr failure) { downloaded(failure); });
    } catch (...) {
        recordFailure(errorMessage(std::current_exception()));
    }
}

void AutoRefresh::downloaded(std::exception_ptr failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
        reader_.start({buffer_.take(), SourceKind::Ecb, false, currentTime()},
                      [this](DocumentReader::Result result) { read(std::move(result)); });
    } catch (...) {
        buffer_.clear();
        recordFailure(errorMessage(std::current_exception()));
    }
}

// The ECB's reader is all or nothing: a failure brought no rate.
void AutoRefresh::read(DocumentReader::Result result) {
    if (result.failure) {
        recordFailure(errorMessage(result.failure));
        return;
    }
    waiting_ = Download{std::move(result.document), downloadAddress_, downloadRevision_};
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
    } catch (...) {
        recordFailure(errorMessage(std::current_exception()));
    }
}

// Only a newer day than the rates' day now, and only when nobody changed the
// rates or their address since the download began: the user's own rates
// win. The rates are saved with the factor they give the pair shown, in one
// save; whatever fails leaves the model and the settings as they were.
void AutoRefresh::apply(const Download &result) {
    if (!isTheEcbs(model_.rates().address) || model_.rates().address != result.address)
        return;
    if (model_.ratesRevision() != result.ratesRevision) {
        recordFailure(QStringLiteral("The rates were changed while the ECB's were downloaded; "
                                     "the downloaded rates were not used."));
        return;
    }
    const QString day = result.document.day.value_or(QString());
    // A day after today shown now is no day: the refresh mends it.
    const QDate current = dayOfRatesText(model_.rates().day);
    const bool currentIsADay = current.isValid() && !isAfterToday(current, currentTime());
    if (currentIsADay && dayOfRatesText(day) <= current)
        return;

    // The factor reads the saved rates with the document's, never a rate the
    // user typed and did not save.
    const std::optional<EditableRateTexts> &saved = model_.savedRateTexts();
    EditableRateTexts savedAfter = saved.value_or(Rates{}.texts);
    for (const auto &[field, text] : result.document.rates)
        savedAfter[static_cast<std::size_t>(field)] = text;
    QList<QPair<RateField, QString>> written = result.document.rates;
    if (!saved) {
        // Nothing saved yet: the file gets all six, as a load would read them.
        written.clear();
        for (std::size_t i = 0; i < savedAfter.size(); ++i)
            written.append({static_cast<RateField>(i), savedAfter[i]});
    }

    const EcbRates ecbWritten = result.document.ecbRatesOfDay();
    EcbRates ecbAfter = model_.savedEcbRates();
    ecbAfter.insert(ecbWritten);

    Conversion conversion = model_.conversion();
    std::optional<QString> factor;
    if (pairUsesRates(conversion))
        factor =
            conversionFactorText(conversion.primary, conversion.secondary, savedAfter, ecbAfter,
                                 regionalSettings().decimalSeparator, RatesRead::PairOnly);
    store_.saveRefresh(written, ecbWritten, day, result.address, factor);

    model_.applyDocument(result.document);
    model_.setSavedRateTexts(savedAfter);
    model_.setSavedEcbRates(ecbAfter);
    if (factor) {
        conversion.factor = *factor;
        conversion.basis = FactorBasis::fromRates(model_.rates());
        model_.setConversion(conversion);
    }
    emit applied();
}

void AutoRefresh::recordFailure(const QString &reason) {
    model_.setRefreshFailure(RefreshFailure{currentTime(), reason});
}

void AutoRefresh::abort() {
    client_->abort();
    reader_.cancel();
    buffer_.clear();
    waiting_.reset();
}

} // namespace solvano::ui
