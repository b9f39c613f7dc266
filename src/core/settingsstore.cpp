// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settingsstore.h"

#include "core/boundedtext.h"
#include "core/downloadedrate.h"
#include "core/ecbcalendar.h"
#include "core/model.h"
#include "core/ratefields.h"
#include "core/settingsnames.h"
#include "platform/clock.h"
#include "platform/registry.h"

namespace solvano {
namespace {

using Values = QList<QPair<QString, QString>>;

// Every save creates the key when it is missing: the load creates nothing.
void write(const Values &values) {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(settings::kSetupKey, true);
    // All values go in one call, since separate writes could leave a factor beside rates it wasn't
    // computed from.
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

QString ecbValueName(const QString &code) {
    return settings::kEcbRatePrefix + code;
}

QString ecbValue(const EcbRate &rate) {
    // The reverse of readEcbValue, which splits at the space: a rate text containing a space would
    // be dropped at the next load.
    return rate.rate + QLatin1Char(' ') + rate.day.toString(Qt::ISODate);
}

// A value that is not a plausible rate and a day up to today is no rate: the
// currency then has none, as before any document brought it.
std::optional<EcbRate> readEcbValue(const QString &value) {
    const QStringList parts = value.split(QLatin1Char(' '));
    // "10.9455 2026-12-15" gives two parts. A second space between them gives three, as split
    // keeps empty parts, and the value is dropped. The count is tested first because parts[0]
    // needs it. The decimal mark is a dot here whatever notation is saved.
    if (parts.size() != 2 || judgeRate(parts[0], QLatin1Char('.')) != RateVerdict::Plausible)
        return std::nullopt;
    const QDate day = QDate::fromString(parts[1], Qt::ISODate);
    if (!day.isValid() || isAfterToday(day, currentTime()))
        return std::nullopt;
    return EcbRate{parts[0], day};
}

void appendEcbRates(Values &values, const EcbRates &rates) {
    for (auto it = rates.cbegin(); it != rates.cend(); ++it)
        values.append({ecbValueName(it.key()), ecbValue(it.value())});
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
    // Reading goes on after a problem, so a caller has to look at `problem` before taking absent
    // values for a first run.
    stored.problem = registry.loadProblem();
    // Three outcomes: absent leaves dotNotation unset, kDotNotation gives true, and any other text
    // gives false.
    if (const auto format = present(read(registry, kNotation)))
        stored.dotNotation = *format == kDotNotation;
    // The dollar's value alone decides whether the six count as saved. Once it is there, the other
    // five are taken as they stand, even when empty; without it they are ignored, and callers fall
    // back to their defaults.
    if (!registry.readString(kDollarRate).isEmpty()) {
        EditableRateTexts rates;
        for (int i = 0; i < kRateFieldCount; ++i)
            rates[i] = read(registry, kRateFields[i].settingsValue);
        stored.rates = rates;
    }
    stored.address = present(read(registry, kSourceAddress, kLongestAddress));
    stored.day = present(read(registry, kUpdateDate));
    for (const Currency &currency : currencies()) {
        // Currencies with another kind of rate have no value under the ECB prefix.
        if (currency.rate != Currency::Rate::Ecb)
            continue;
        const QString code(currency.code);
        if (const auto rate = readEcbValue(read(registry, ecbValueName(code))))
            stored.ecbRates.insert(code, *rate);
    }
    // The primary currency marks a saved configuration in the same way: without it the secondary,
    // factor and language are not read, and with it each of them may still be empty.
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
    // Without the sources key the defaults stand as a whole; with it, each value replaces just its
    // own default.
    if (!registry.openKey(settings::kSourcesKey, false))
        return sources;
    // Hides the file's own read() on purpose of use here: the address is taken at full length, and
    // an empty value leaves the default in `target`.
    auto read = [&registry](const QString &name, QString &target) {
        const QString value = registry.readString(name);
        if (!value.isEmpty())
            target = value;
    };
    read(settings::kEcbSource, sources.ecb);
    read(settings::kEcbHistorySource, sources.ecbHistory);
    read(settings::kEcb90DaysSource, sources.ecb90Days);
    read(settings::kTeletextHost, sources.teletextHost);
    // Names count from 1 while the list counts from 0: quotes[0] comes from the prefix followed by
    // "1".
    for (int i = 0; i < sources.quotes.size(); ++i)
        read(settings::kQuotesSourcePrefix + QString::number(i + 1), sources.quotes[i]);
    return sources;
}

namespace {

// Indexed by the enum's value, so the order must follow SeriesRange; the assertion below compares
// just the counts and would miss a swap. These texts are also what the settings hold, so a renamed
// one makes ranges saved earlier unreadable.
constexpr const char *kRangeNames[] = {"1m", "3m", "1y", "5y", "all"}; // by SeriesRange
static_assert(std::size(kRangeNames) == std::size(kSeriesRanges));

} // namespace

OverTimeSettings SettingsStore::loadOverTime() const {
    using namespace settings;
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(kSetupKey, false);
    OverTimeSettings loaded;
    const QStringList size = read(registry, kOverTimeSize).split(QLatin1Char('x'));
    // "800x600" gives a size; "800", "800x" and "0x600" leave it unset, as does a side over 10000.
    // toInt reports text that is no number through its flag.
    if (size.size() == 2) {
        bool wide = false;
        bool high = false;
        const int width = size[0].toInt(&wide);
        const int height = size[1].toInt(&high);
        if (wide && high && width > 0 && height > 0 && width <= 10000 && height <= 10000)
            loaded.size = QSize(width, height);
    }
    // Each name is paired with the member it fills. The code stored is the currency table's own,
    // not the file's text, and an unknown one leaves the member unset.
    for (auto [name, code] : {std::pair{kOverTimeFrom, &loaded.from}, {kOverTimeTo, &loaded.to}}) {
        if (const Currency *currency = findCurrencyByCode(read(registry, name)))
            *code = QString(currency->code);
    }
    const QString range = read(registry, kOverTimeRange);
    for (SeriesRange each : kSeriesRanges) {
        // A text that matches no name leaves the range unset.
        if (range == QLatin1String(kRangeNames[static_cast<std::size_t>(each)]))
            loaded.range = each;
    }
    return loaded;
}

void SettingsStore::saveOverTime(QSize size, const QString &from, const QString &to,
                                 SeriesRange range) {
    using namespace settings;
    // The size is written unchecked in the form loadOverTime splits, such as "800x600"; the limits
    // apply on reading, so an invalid QSize, saved as "-1x-1", is ignored there.
    write({
        {kOverTimeSize, QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
        {kOverTimeFrom, from},
        {kOverTimeTo, to},
        {kOverTimeRange, QLatin1String(kRangeNames[static_cast<std::size_t>(range)])},
    });
}

void SettingsStore::saveLanguage(int languageCode) {
    write({{settings::kLanguage, QString::number(languageCode)}});
}

void SettingsStore::saveConfiguration(const Conversion &conversion) {
    using namespace settings;
    // The factor is written as the caller computed it, together with its pair and notation, so
    // `conversion` must already be consistent.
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
    // Goes by the same index as the load, so texts[i] belongs to kRateFields[i]. An empty dollar
    // text would make the next load treat all six as unsaved.
    for (int i = 0; i < kRateFieldCount; ++i)
        values.append({kRateFields[i].settingsValue, rates.texts[i]});
    values.append({settings::kSourceAddress, rates.address});
    values.append({settings::kUpdateDate, rates.day});
    appendEcbRates(values, rates.ecb);
    write(values);
}

void SettingsStore::saveRefresh(const QList<QPair<RateField, QString>> &rates,
                                const EcbRates &ecbRates, const QString &day,
                                const QString &address, const std::optional<QString> &factor) {
    Values values;
    // May be fewer than six: a field missing from the list isn't part of this save.
    for (const auto &[field, text] : rates)
        values.append({kRateFields[static_cast<int>(field)].settingsValue, text});
    values.append({settings::kSourceAddress, address});
    values.append({settings::kUpdateDate, day});
    appendEcbRates(values, ecbRates);
    // No factor means the saved one isn't among the values written, which differs from passing an
    // empty text.
    if (factor)
        values.append({settings::kFactor, *factor});
    write(values);
}

} // namespace solvano
