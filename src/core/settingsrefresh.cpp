// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsrefresh.h"

#include "core/currency.h"
#include "core/ecbcalendar.h"

namespace solvano {

// Decides from settings the caller has already loaded whether a document's rates are newer, and
// saves them with a matching factor if so. The document's rates are first merged over the saved
// ones in memory, because the factor may need a rate the document doesn't bring. Only then does
// one save take everything. The day check and the merge both trust `stored` as passed, since the
// file isn't read again here.
RefreshOutcome saveRefreshOverSaved(const DocumentRates &document, const QString &address,
                                    const StoredSettings &stored, QChar decimalSeparator,
                                    const QDateTime &now) {
    const QString day = document.day.value_or(QString());
    const QDate current = dayOfRatesText(stored.day.value_or(Rates{}.day));
    const bool currentIsADay = current.isValid() && !isAfterToday(current, now);
    // An equal day isn't newer: 2026-12-15 against 2026-12-15 stops here. An invalid QDate sorts
    // before every valid one, so it stops here too.
    if (currentIsADay && dayOfRatesText(day) <= current)
        return RefreshOutcome::NotNewer;

    EditableRateTexts savedAfter = stored.rates.value_or(Rates{}.texts);
    // The field's enum value is its index in the texts, so both must keep one order.
    for (const auto &[field, text] : document.rates)
        savedAfter[static_cast<std::size_t>(field)] = text;
    QList<QPair<RateField, QString>> written = document.rates;
    if (!stored.rates) {
        // Nothing saved yet: the file gets all six, as a load would read them.
        written.clear();
        for (std::size_t i = 0; i < savedAfter.size(); ++i)
            written.append({static_cast<RateField>(i), savedAfter[i]});
    }
    const EcbRates ecbWritten = document.ecbRatesOfDay();
    EcbRates ecbAfter = stored.ecbRates;
    // The merged map serves the factor alone; the save gets just the document's own ECB rates.
    ecbAfter.insert(ecbWritten);

    std::optional<QString> factor;
    if (stored.choice &&
        (hasFloatingRate(stored.choice->primary) || hasFloatingRate(stored.choice->secondary)))
        factor = conversionFactorText(stored.choice->primary, stored.choice->secondary, savedAfter,
                                      ecbAfter, decimalSeparator, RatesRead::PairOnly);
    SettingsStore().saveRefresh(written, ecbWritten, day, address, factor);
    return RefreshOutcome::Saved;
}

} // namespace solvano
