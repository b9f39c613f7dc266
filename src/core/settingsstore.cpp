// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsstore.h"

#include "core/model.h"
#include "core/ratefields.h"
#include "core/settingsnames.h"
#include "platform/registry.h"

namespace solvano {
namespace {

using Values = QList<QPair<QString, QString>>;

void write(const Values &values, bool createKey) {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(settings::kSetupKey, createKey);
    registry.writeStrings(values);
}

std::optional<QString> present(const QString &value) {
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

} // namespace

StoredSettings SettingsStore::load() const {
    using namespace settings;
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(kSetupKey, true);
    StoredSettings stored;
    stored.problem = registry.loadProblem();
    if (const auto format = present(registry.readString(kNotation)))
        stored.dotNotation = *format == kDotNotation;
    if (!registry.readString(kDollarRate).isEmpty()) {
        EditableRateTexts rates;
        for (int i = 0; i < kRateFieldCount; ++i)
            rates[i] = registry.readString(kRateFields[i].settingsValue);
        stored.rates = rates;
    }
    stored.address = present(registry.readString(kSourceAddress));
    stored.day = present(registry.readString(kUpdateDate));
    if (!registry.readString(kPrimaryCurrency).isEmpty()) {
        stored.choice = StoredSettings::Choice{
            registry.readString(kPrimaryCurrency), registry.readString(kSecondaryCurrency),
            registry.readString(kFactor), registry.readString(kLanguage)};
    }
    return stored;
}

RateSources SettingsStore::sources() const {
    RateSources sources = RateSources::defaults();
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    if (!registry.openKey(settings::kSourcesKey, false))
        return sources;
    auto read = [&registry](const QString &name, QString &target) {
        const QString value = registry.readString(name);
        if (!value.isEmpty())
            target = value;
    };
    read(settings::kEcbSource, sources.ecb);
    read(settings::kTeletextHost, sources.teletextHost);
    for (int i = 0; i < sources.quotes.size(); ++i)
        read(settings::kQuotesSourcePrefix + QString::number(i + 1), sources.quotes[i]);
    return sources;
}

void SettingsStore::saveLanguage(int languageCode) {
    write({{settings::kLanguage, QString::number(languageCode)}}, true);
}

void SettingsStore::saveConfiguration(const Conversion &conversion) {
    using namespace settings;
    // Opened without creating it: a missing key fails the save.
    write(
        {
            {kPrimaryCurrency, conversion.primary},
            {kSecondaryCurrency, conversion.secondary},
            {kFactor, conversion.factor},
            {kNotation, conversion.dotNotation ? kDotNotation : kCommaNotation},
            {kLanguage, QString::number(conversion.languageCode)},
        },
        false);
}

void SettingsStore::saveRates(const Rates &rates) {
    Values values;
    for (int i = 0; i < kRateFieldCount; ++i)
        values.append({kRateFields[i].settingsValue, rates.texts[i]});
    values.append({settings::kSourceAddress, rates.address});
    values.append({settings::kUpdateDate, rates.day});
    write(values, true);
}

void SettingsStore::saveRefresh(const QList<QPair<RateField, QString>> &rates, const QString &day,
                                const QString &address, const std::optional<QString> &factor) {
    Values values;
    for (const auto &[field, text] : rates)
        values.append({kRateFields[static_cast<int>(field)].settingsValue, text});
    values.append({settings::kSourceAddress, address});
    values.append({settings::kUpdateDate, day});
    if (factor)
        values.append({settings::kFactor, *factor});
    write(values, true);
}

} // namespace solvano
