// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currency.h"
#include "core/ratereaders.h"
#include "core/seriesrange.h"
#include "core/sources.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <optional>

// The one place that opens the settings: the load at start, and one save per
// user action, each all its values or none.
namespace solvano {

struct Conversion;
struct Rates;

// What the settings hold, by the load's rules: an empty value counts as
// absent.
struct StoredSettings {
    QString problem;                        // the file exists but cannot be used
    std::optional<bool> dotNotation;        // "format": true for "dot"
    std::optional<EditableRateTexts> rates; // only when "USD" is saved
    std::optional<QString> address;         // "site"
    std::optional<QString> day;             // "Date"
    EcbRates ecbRates; // those of the currencies without a field that read well
    // A saved configuration ("Valuta1" present): the pair, the factor and
    // the language code text as saved.
    struct Choice {
        QString primary;
        QString secondary;
        QString factor;
        QString languageCode; // may be empty
    };
    std::optional<Choice> choice;
};

// What the "Rates over time" window keeps: each part only when the
// settings hold a readable one.
struct OverTimeSettings {
    std::optional<QSize> size;
    std::optional<QString> from; // ISO codes
    std::optional<QString> to;
    std::optional<SeriesRange> range;
};

class SettingsStore {
public:
    // Reads the settings key; creates nothing.
    StoredSettings load() const;
    // The rate source addresses, defaults where the settings name none.
    RateSources sources() const;

    // The first run's language, when the file can be used.
    void saveLanguage(int languageCode);
    // The configuration's Next: the pair, the factor, the notation and the
    // language.
    void saveConfiguration(const Conversion &conversion);
    // The rates window's Next: the six rates, the address, the day and the
    // ECB's other rates.
    void saveRates(const Rates &rates);
    // The "Rates over time" window's size, pair and range.
    OverTimeSettings loadOverTime() const;
    void saveOverTime(QSize size, const QString &from, const QString &to, SeriesRange range);
    // The automatic refresh: the rates it writes, its day, the address it
    // used and the factor it computed, if the pair needed one.
    void saveRefresh(const QList<QPair<RateField, QString>> &rates, const EcbRates &ecbRates,
                     const QString &day, const QString &address,
                     const std::optional<QString> &factor);
};

} // namespace solvano
