// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsstore.h"

#include "core/boundedtext.h"
#include "core/model.h"
#include "core/ratefields.h"
#include "core/settingsnames.h"
#include "platform/registry.h"

namespace solvano {
namespace {

using Values = QList<QPair<QString, QString>>;

// Every save creates the key when it is missing: the load creates nothing.
void write(const Values &values) {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(settings::kSetupKey, true);
    registry.writeStrings(values);
}

// A value of the file as the program may show it: a day, a rate, a name or
// a factor is cut to what a label shows; an address may be as long as
// addresses get, since cutting it would lead elsewhere. A cut day is no day,
// so the rates count as due.
constexpr qsizetype kLongestAddress = 2048;

QString read(const Registry &registry, const QString &name, qsizetype limit = kShownTextLimit) {
    return boundedText(registry.readString(name), limit);
}

std::optional<QString> present(const QString &value) {
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

} // namespace

StoredSettings SettingsStore::load() const {
    using namespace settings;
    // Only read: the key is created by the first save, so that nothing at
    // start waits for a lock another program holds.
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(kSetupKey, false);
    StoredSettings stored;
    stored.problem = registry.loadProblem();
    if (const auto format = present(read(registry, kNotation)))
        stored.dotNotation = *format == kDotNotation;
    if (!registry.readString(kDollarRate).isEmpty()) {
        EditableRateTexts rates;
        for (int i = 0; i < kRateFieldCount; ++i)
            rates[i] = read(registry, kRateFields[i].settingsValue);
        stored.rates = rates;
    }
    stored.address = present(read(registry, kSourceAddress, kLongestAddress));
    stored.day = present(read(registry, kUpdateDate));
    if (!registry.readString(kPrimaryCurrency).isEmpty()) {
        stored.choice = StoredSettings::Choice{read(registry, kPrimaryCurrency),
                                               read(registry, kSecondaryCurrency),
                                               read(registry, kFactor), read(registry, kLanguage)};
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
    write({{settings::kLanguage, QString::number(languageCode)}});
}

void SettingsStore::saveConfiguration(const Conversion &conversion) {
    using namespace settings;
    write({
        {kPrimaryCurrency, conversion.primary},
        {kSecondaryCurrency, conversion.secondary},
        {kFactor, conversion.factor},
        {kNotation, conversion.dotNotation ? kDotNotation : kCommaNotation},
        {kLanguage, QString::number(conversion.languageCode)},
    });
}

void SettingsStore::saveRates(const Rates &rates) {
    Values values;
    for (int i = 0; i < kRateFieldCount; ++i)
        values.append({kRateFields[i].settingsValue, rates.texts[i]});
    values.append({settings::kSourceAddress, rates.address});
    values.append({settings::kUpdateDate, rates.day});
    write(values);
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
    write(values);
}

} // namespace solvano
