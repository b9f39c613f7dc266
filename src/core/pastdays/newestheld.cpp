// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/newestheld.h"

#include "core/currencies/currency.h"
#include "core/currencies/ecbcalendar.h"
#include "core/currencies/sources.h"
#include "core/documents/ratereaders.h"
#include "core/history/historystore.h"
#include "core/pastdays/pairconversion.h"
#include "platform/numtext.h"
#include "platform/regional.h"

namespace solvano {
namespace {

// What the ECB publishes of the program's currencies: every rate but the
// fixed ones and the peso's.
QStringList ecbCodes() {
    QStringList codes;
    for (const Currency &currency : currencies()) {
        // A currency with a field counts only when its field is marked as coming from the ECB;
        // Fixed currencies match neither half of the test.
        if (currency.rate == Currency::Rate::Ecb ||
            (currency.rate == Currency::Rate::Field && currency.field.fromEcb))
            codes << QString(currency.code);
    }
    return codes;
}

} // namespace

std::optional<DocumentRates> newestHeldDocument(const HistoryStore &store, const QDateTime &now) {
    const QDate today = newestPlausibleDay(now);
    const QStringList codes = ecbCodes();
    // The range asked for is today alone, yet the lookup below may answer with an earlier day, as
    // on a weekend without a publication.
    const HistorySnapshot held = store.snapshot(codes, today, today);
    const std::optional<QDate> day = held.publicationOnOrBefore(today);
    if (!day)
        return std::nullopt;
    const QChar separator = regionalSettings().decimalSeparator;
    DocumentRates document;
    for (const QString &code : codes) {
        const HistoryRateText *rate = held.rate(code, *day);
        if (!rate) {
            // A missing rate with a field rejects the whole day, so a document never mixes new
            // field rates with absent ones. A missing rate of another currency is just left out.
            if (rateFieldOf(code))
                return std::nullopt;
            continue;
        }
        const QString text =
            QString::fromLatin1(rate->view().data(), qsizetype(rate->view().size()));
        // As the ECB's reader writes a field's rate.
        document.rates.append(
            {code, rateFieldOf(code) ? formatGeneral(strToFloat(text, QLatin1Char('.')), separator)
                                     : text});
    }
    // Written in the form that takesOver reads back with dayOfRatesText.
    document.day = ratesDayText(*day);
    return document;
}

bool takesOver(const QString &savedAddress, const QString &savedDay, const DocumentRates &document,
               const QDateTime &now) {
    // Rates kept from another address are left alone, however old, and a document without a day
    // cannot prove that it is newer.
    if (classifySource(savedAddress, rateSources()) != SourceKind::Ecb || !document.day)
        return false;
    const QDate current = dayOfRatesText(savedDay);
    const bool currentIsADay = current.isValid() && !isAfterToday(current, now);
    // Strictly newer: with both at 22.03.2013 the saved rates stay.
    return !currentIsADay || dayOfRatesText(*document.day) > current;
}

void takeNewestHeld(TodayRates &today, const HistoryStore &store, const QDateTime &now) {
    std::optional<DocumentRates> document;
    try {
        document = newestHeldDocument(store, now);
    } catch (const HistoryStoreError &) {
        // Nothing in `today` has been touched yet, so returning keeps it whole.
        return;
    }
    if (!document || !takesOver(today.address, today.book.fieldsDay(), *document, now))
        return;
    // Must come before the factor, which is computed from this book.
    today.book.takeDocument(document->rates, document->day);
    // A pair of the euro and fixed currencies does not depend on the new rates, so its factor
    // stays as saved.
    if (!pairUsesFloatingRates(today.pair.primary, today.pair.secondary))
        return;
    try {
        // The assignment happens only if the call returns: on an error the old factor remains
        // beside the new rates.
        today.pair.factor = factorFromBook(today.pair.primary, today.pair.secondary, today.book,
                                           today.decimalSeparator, RatesRead::PairOnly);
    } catch (const Error &) {
        // The refresh's save would fail the same way and keep the factor.
    }
}

} // namespace solvano
