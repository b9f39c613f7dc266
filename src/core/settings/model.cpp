// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/model.h"

#include "platform/clock.h"
#include "platform/errorreport.h"

namespace solvano {

// Carries out the changes of the program's state and announces them. The setters store the new
// value before they emit, so a slot reads the state already changed. Edits of the rates also pass
// through ratesEdited, which raises the revision. Three sets of rates live side by side: `rates_`
// is what is shown, `saved_` what the settings hold, and `kept_` a copy of the shown book against
// which unsavedRates finds what is new.
FactorBasis FactorBasis::fromRates(const Rates &rates) {
    FactorBasis basis;
    basis.kind = Kind::Rates;
    basis.book = rates.book;
    basis.address = rates.address;
    basis.typed = rates.origin == Rates::Origin::Typed;
    return basis;
}

FactorBasis FactorBasis::of(const Conversion &conversion, const Rates &rates) {
    // A default basis has the kind Fixed and carries no address, so later edits of the rates have
    // no bearing on such a pair.
    return pairUsesFloatingRates(conversion.primary, conversion.secondary) ? fromRates(rates)
                                                                           : FactorBasis{};
}

RateSink DocumentRates::sink() {
    // Both functions hold `this`, so the DocumentRates must stay alive and in place for as long as
    // a reader writes into the sink.
    return {[this](const QString &code, const QString &text) {
                rates.append({code, text});
            },
            [this](const QString &text) { day = text; }};
}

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
    ++ratesRevision_;
    emit ratesChanged();
}

Rates Model::savedRates() const {
    Rates saved;
    saved.book = saved_.book;
    // Only the field texts are borrowed from the shown book, and the origin stays Restored even
    // when those texts were typed.
    if (!saved.book.hasFields())
        saved.book.setFieldTextsOf(rates_.book);
    saved.address = saved_.address;
    return saved;
}

void Model::setSavedRates(SavedRates saved) {
    saved_ = std::move(saved);
    // Copies the shown book, not the saved one, so a load must call setRates first, as
    // restoreRates does. In the other order the loaded rates would count as unsaved.
    kept_ = rates_.book;
}

RateBook Model::unsavedRates() const {
    RateBook unsaved;
    if (rates_.book.fieldsDay() != kept_.fieldsDay())
        unsaved.setFieldsDay(rates_.book.fieldsDay());
    const QMap<QString, BookRate> &shown = rates_.book.rates();
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        // A code that `kept_` lacks gives no rate, which differs from every rate, so a currency
        // newly brought by a document is included.
        if (kept_.rate(it.key()) != it.value())
            unsaved.put(it.key(), it.value());
    }
    return unsaved;
}

void Model::setRates(const Rates &rates) {
    rates_ = rates;
    ratesEdited();
}

void Model::setRateText(const QString &code, const QString &text) {
    // Equal text is not enough to stop here: a code missing from the book must still be entered.
    if (rates_.book.text(code) == text && rates_.book.contains(code))
        return;
    rates_.book.setFieldText(code, text);
    rates_.origin = Rates::Origin::Typed;
    ratesEdited();
}

// Not a change of the rates: an address typed and not kept drives nothing,
// and a running refresh's rates still count.
void Model::setAddress(const QString &address) {
    if (rates_.address == address)
        return;
    rates_.address = address;
    emit ratesChanged();
}

void Model::applyDocument(const DocumentRates &document) {
    // A document that gave only a day still goes on, and its day is taken.
    if (document.rates.isEmpty() && !document.day)
        return;
    rates_.book.takeDocument(document.rates, document.day);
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
    // Success after success changes nothing. A repeated failure does count as a change, since it
    // brings a new time and perhaps a new reason.
    if (!failure && !slot)
        return false;
    slot.reset();
    if (failure)
        slot = RefreshFailure{currentTime(), errorMessage(failure)};
    return true;
}

} // namespace

std::optional<RefreshFailure> Model::daysFailure() const {
    // With both set the later one is told; at equal times it is the days' failure.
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
