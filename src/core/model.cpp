// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model.h"

#include "platform/clock.h"
#include "platform/errorreport.h"

namespace solvano {

FactorBasis FactorBasis::fromRates(const Rates &rates) {
    FactorBasis basis;
    basis.kind = Kind::Rates;
    basis.day = rates.day;
    basis.address = rates.address;
    basis.typed = rates.origin == Rates::Origin::Typed;
    basis.ecb = rates.ecb;
    return basis;
}

FactorBasis FactorBasis::of(const Conversion &conversion, const Rates &rates) {
    // A pair that uses no floating rates gets a default-built basis, with nothing taken from
    // `rates`.
    return pairUsesFloatingRates(conversion.primary, conversion.secondary) ? fromRates(rates)
                                                                           : FactorBasis{};
}

// The three callbacks capture this object, so it must stay alive and in place while the sink is in
// use. They only collect: the day may arrive before or after the rates, because ecbRatesOfDay()
// joins them later.
RateSink DocumentRates::sink() {
    return {[this](RateField field, const QString &text) {
                rates.append({field, text});
            },
            [this](const QString &text) { day = text; },
            [this](const QString &code, const QString &rate) {
                ecbRates.append({code, rate});
            }};
}

EcbRates DocumentRates::ecbRatesOfDay() const {
    EcbRates result;
    // A missing day becomes an empty string, which fails to parse just as malformed text does;
    // either way no ECB rate is returned, since each needs a date.
    const QDate date = QDate::fromString(day.value_or(QString()), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        return result;
    for (const auto &[code, rate] : ecbRates)
        result.insert(code, {rate, date});
    return result;
}

// Announces the conversion even when it equals the current one, unlike the setters for single
// parts below.
void Model::setConversion(const Conversion &conversion) {
    conversion_ = conversion;
    emit conversionChanged();
}

void Model::setFactorText(const QString &factor) {
    if (conversion_.factor == factor)
        return;
    conversion_.factor = factor;
    emit conversionChanged();
}

void Model::setLanguageCode(int code) {
    if (conversion_.languageCode == code)
        return;
    conversion_.languageCode = code;
    emit conversionChanged();
}

void Model::setDotNotation(bool dot) {
    if (conversion_.dotNotation == dot)
        return;
    conversion_.dotNotation = dot;
    emit conversionChanged();
}

void Model::ratesEdited() {
    // Counted before the signal, so the new number is in place when the slots run.
    ++ratesRevision_;
    emit ratesChanged();
}

Rates Model::savedRates() const {
    Rates saved;
    // Only the texts fall back to the current ones; day, address and ECB rates come from the saved
    // state alone, and the origin stays at its default.
    saved.texts = saved_.texts.value_or(rates_.texts);
    saved.day = saved_.day;
    saved.address = saved_.address;
    saved.ecb = saved_.ecb;
    return saved;
}

void Model::setRates(const Rates &rates) {
    rates_ = rates;
    ratesEdited();
}

void Model::setRateText(RateField field, const QString &text) {
    QString &current = rates_.texts[static_cast<std::size_t>(field)];
    if (current == text)
        return;
    current = text;
    // One typed field marks the whole set as typed, until applyDocument() or setRates() brings
    // another origin.
    rates_.origin = Rates::Origin::Typed;
    ratesEdited();
}

void Model::setAddress(const QString &address) {
    if (rates_.address == address)
        return;
    rates_.address = address;
    ratesEdited();
}

void Model::applyDocument(const DocumentRates &document) {
    // ECB rates alone are not enough to go on: without a day they have no date to be stored under.
    if (document.rates.isEmpty() && !document.day)
        return;
    // Fields the document does not name keep their text.
    for (const auto &[field, text] : document.rates)
        rates_.texts[static_cast<std::size_t>(field)] = text;
    if (document.day)
        rates_.day = *document.day;
    rates_.ecb.insert(document.ecbRatesOfDay());
    rates_.origin = Rates::Origin::Document;
    ratesEdited();
}

void Model::setRefreshFailure(std::optional<RefreshFailure> failure) {
    refreshFailure_ = std::move(failure);
    emit refreshFailureChanged();
}

} // namespace solvano

namespace solvano {

namespace {

// Emits only for a change.
bool record(std::optional<RefreshFailure> &slot, std::exception_ptr failure) {
    // Only a null failure on an empty slot is no change. A repeated failure counts as one, as its
    // time is new.
    if (!failure && !slot)
        return false;
    slot.reset();
    if (failure)
        slot = RefreshFailure{currentTime(), errorMessage(failure)};
    return true;
}

} // namespace

std::optional<RefreshFailure> Model::daysFailure() const {
    // With both set the later one is shown; at equal times daysFailure_ wins because the
    // comparison is strict.
    if (daysFailure_ && gapFailure_)
        return gapFailure_->when > daysFailure_->when ? gapFailure_ : daysFailure_;
    return daysFailure_ ? daysFailure_ : gapFailure_;
}

void Model::setDaysFailure(std::exception_ptr failure) {
    if (record(daysFailure_, failure))
        emit refreshFailureChanged();
}

void Model::setGapFailure(std::exception_ptr failure) {
    if (record(gapFailure_, failure))
        emit refreshFailureChanged();
}

} // namespace solvano
