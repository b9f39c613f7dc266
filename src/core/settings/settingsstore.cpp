// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settingsstore.h"

#include "core/currencies/boundedtext.h"
#include "core/currencies/downloadedrate.h"
#include "core/currencies/ecbcalendar.h"
#include "core/currencies/isoday.h"
#include "core/settings/choicefactor.h"
#include "core/settings/model.h"
#include "core/settings/settingsnames.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/regional.h"
#include "platform/registry.h"

#include <algorithm>
#include <cmath>

namespace solvano {
namespace {

using Values = QList<QPair<QString, QString>>;
// A value as the file holds it; none for one of a type that is no text.
using Snapshot = QMap<QString, std::optional<QString>>;

// A value of the file as the program may show it: a day, a rate, a name or
// a factor is cut to what a label shows; an address may be as long as
// addresses get, since cutting it would lead elsewhere. A cut day is no day,
// so the rates count as due.
constexpr qsizetype kLongestAddress = 2048;

// "10.9455 2026-12-15": a rate, a space and an ISO day.
constexpr qsizetype kLongestEcbValue = kLongestRate + 1 + 10;

// The first rate field's value: the rates count as saved when it holds one,
// and their saves open the file with it.
QString firstRateName() {
    return QString(fieldCurrencies().front()->field.settingsName);
}

QString ecbValueName(const QString &code) {
    return settings::kEcbRatePrefix + code;
}

QString ecbValue(const BookRate &rate) {
    return rate.text + QLatin1Char(' ') + rate.day.toString(Qt::ISODate);
}

QStringList ecbCodes() {
    QStringList codes;
    for (const Currency &currency : currencies()) {
        if (currency.rate == Currency::Rate::Ecb)
            codes << QString(currency.code);
    }
    return codes;
}

// Every value the program reads, in the order of the design's table, then
// the ECB's.
const QStringList &readNames() {
    static const QStringList names = [] {
        using namespace settings;
        QStringList list{kNotation, kPrimaryCurrency, kSecondaryCurrency, kFactor};
        for (const Currency *currency : fieldCurrencies())
            list << QString(currency->field.settingsName);
        list << kSourceAddress << kUpdateDate << kLanguage;
        for (const QString &code : ecbCodes())
            list << ecbValueName(code);
        return list;
    }();
    return names;
}

// The values that say what the factor in use was computed from: all but the
// notation and the language.
bool sameRates(const Snapshot &a, const Snapshot &b) {
    for (const QString &name : readNames()) {
        if (name == settings::kNotation || name == settings::kLanguage)
            continue;
        if (a.value(name, QString()) != b.value(name, QString()))
            return false;
    }
    return true;
}

Snapshot readSnapshot(const Registry::ValueReader &read) {
    Snapshot values;
    for (const QString &name : readNames()) {
        try {
            values.insert(name, read(name));
        } catch (const RegistryError &) {
            values.insert(name, std::nullopt);
        }
    }
    return values;
}

// A value of another type fails the load where the design reads it.
QString rawValue(const Snapshot &values, const QString &name) {
    const std::optional<QString> value = values.value(name, QString());
    if (!value)
        throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return *value;
}

QString shownValue(const Snapshot &values, const QString &name, qsizetype limit = kShownTextLimit) {
    return boundedText(rawValue(values, name), limit);
}

std::optional<QString> present(const QString &value) {
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

// A value that is not a plausible rate and a day up to today is no rate: the
// currency then has none, as before any document brought it. So is one of
// another type than text: these values are the program's own, not the
// design's.
std::optional<BookRate> readEcbValue(const std::optional<QString> &value) {
    if (!value || value->size() > kLongestEcbValue)
        return std::nullopt;
    const QStringList parts = value->split(QLatin1Char(' '));
    if (parts.size() != 2 || judgeRate(parts[0], QLatin1Char('.')) != RateVerdict::Plausible)
        return std::nullopt;
    const std::optional<QDate> day = isoDay(parts[1]);
    if (!day || isAfterToday(*day, currentTime()))
        return std::nullopt;
    return BookRate{parts[0], *day, BookRate::Notation::Dot};
}

StoredSettings parse(const Snapshot &values) {
    using namespace settings;
    StoredSettings stored;
    if (const auto format = present(shownValue(values, kNotation)))
        stored.dotNotation = *format == kDotNotation;
    stored.rates.setFieldsDay(shownValue(values, kUpdateDate));
    if (!rawValue(values, firstRateName()).isEmpty()) {
        for (const Currency *currency : fieldCurrencies()) {
            const QString text = shownValue(values, currency->field.settingsName);
            stored.rates.setFieldText(QString(currency->code), text,
                                      savedNotation(text, stored.dotNotation.value_or(false)));
        }
    }
    stored.address = present(shownValue(values, kSourceAddress, kLongestAddress));
    for (const QString &code : ecbCodes()) {
        if (const auto rate = readEcbValue(values.value(ecbValueName(code), QString())))
            stored.rates.setOtherRate(code, rate->text, rate->day);
    }
    if (!rawValue(values, kPrimaryCurrency).isEmpty()) {
        stored.choice =
            StoredSettings::Choice{currencyNameOfSaved(shownValue(values, kPrimaryCurrency)),
                                   currencyNameOfSaved(shownValue(values, kSecondaryCurrency)),
                                   shownValue(values, kFactor), shownValue(values, kLanguage)};
    }
    return stored;
}

void appendEcbRates(Values &values, const RateBook &book) {
    const QMap<QString, BookRate> others = book.otherRates();
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        values.append({ecbValueName(it.key()), ecbValue(it.value())});
}

void appendFieldTexts(Values &values, const RateBook &book) {
    for (const Currency *currency : fieldCurrencies())
        values.append({currency->field.settingsName, book.text(QString(currency->code))});
}

bool writes(const Values &values, const QString &name) {
    return std::any_of(values.cbegin(), values.cend(),
                       [&name](const auto &value) { return value.first == name; });
}

} // namespace

StoredSettings SettingsStore::load() const {
    // Only read: the key is created by the first save, so that nothing at
    // start waits for a lock another program holds.
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(settings::kSetupKey, false);
    const QString problem = registry.loadProblem();
    StoredSettings stored =
        parse(readSnapshot([&registry](const QString &name) { return registry.readString(name); }));
    stored.problem = problem;
    return stored;
}

StoredSettings SettingsStore::loadAtStart() {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(settings::kSetupKey, false);
    const QString problem = registry.loadProblem();
    known_ = readSnapshot([&registry](const QString &name) { return registry.readString(name); });
    StoredSettings stored = parse(known_);
    stored.problem = problem;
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
    read(settings::kEcbHistorySource, sources.ecbHistory);
    read(settings::kEcb90DaysSource, sources.ecb90Days);
    read(settings::kTeletextHost, sources.teletextHost);
    for (int i = 0; i < sources.quotes.size(); ++i)
        read(settings::kQuotesSourcePrefix + QString::number(i + 1), sources.quotes[i]);
    return sources;
}

// Every save creates the key when it is missing: the load creates nothing.
SettingsStore::Snapshot
SettingsStore::commit(const QString &firstName,
                      const std::function<Values(const Snapshot &)> &decide) {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(settings::kSetupKey, true);
    Snapshot after;
    Values written;
    registry.updateStrings(firstName, [&](const Registry::ValueReader &read) {
        after = readSnapshot(read);
        written = decide(after);
        // The first run's language, when its own save failed and nothing
        // has recorded one since.
        if (pendingLanguage_ && !written.isEmpty() && !writes(written, settings::kLanguage) &&
            after.value(settings::kLanguage, QString()) == QString())
            written.append({settings::kLanguage, QString::number(*pendingLanguage_)});
        return written;
    });
    if (writes(written, settings::kLanguage))
        pendingLanguage_.reset();
    for (const auto &[name, value] : written) {
        after.insert(name, value);
        known_.insert(name, value);
    }
    return after;
}

namespace {

constexpr const char *kRangeNames[] = {"1m", "3m", "1y", "5y", "all"}; // by SeriesRange
static_assert(std::size(kRangeNames) == std::size(kSeriesRanges));

} // namespace

OverTimeSettings SettingsStore::loadOverTime() const {
    using namespace settings;
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(kSetupKey, false);
    // A value of another type, or none, counts as absent.
    auto read = [&registry](const QString &name) {
        try {
            return registry.readString(name).left(kShownTextLimit);
        } catch (const RegistryError &) {
            return QString();
        }
    };
    OverTimeSettings loaded;
    const QStringList size = read(kOverTimeSize).split(QLatin1Char('x'));
    if (size.size() == 2) {
        bool wide = false;
        bool high = false;
        const int width = size[0].toInt(&wide);
        const int height = size[1].toInt(&high);
        if (wide && high && width > 0 && height > 0 && width <= 10000 && height <= 10000)
            loaded.size = QSize(width, height);
    }
    for (auto [name, code] : {std::pair{kOverTimeFrom, &loaded.from}, {kOverTimeTo, &loaded.to}}) {
        if (const Currency *currency = findCurrencyByCode(read(name)))
            *code = QString(currency->code);
    }
    const QString range = read(kOverTimeRange);
    for (SeriesRange each : kSeriesRanges) {
        if (range == QLatin1String(kRangeNames[static_cast<std::size_t>(each)]))
            loaded.range = each;
    }
    return loaded;
}

void SettingsStore::saveOverTime(QSize size, const QString &from, const QString &to,
                                 SeriesRange range) {
    using namespace settings;
    commit(kOverTimeSize, [&](const Snapshot &) {
        return Values{
            {kOverTimeSize, QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
            {kOverTimeFrom, from},
            {kOverTimeTo, to},
            {kOverTimeRange, QLatin1String(kRangeNames[static_cast<std::size_t>(range)])},
        };
    });
}

void SettingsStore::saveLanguage(int languageCode) {
    pendingLanguage_ = languageCode;
    try {
        commit(settings::kLanguage, [languageCode](const Snapshot &) {
            return Values{{settings::kLanguage, QString::number(languageCode)}};
        });
    } catch (const Error &) {
        // Not asked for: tried again with the next save.
    }
}

namespace {

// The file's rates with those not yet kept over them.
RateBook fileRatesWith(const StoredSettings &file, const RateBook &unsaved) {
    RateBook book = file.rates.orStart(regionalSettings().decimalSeparator);
    if (!unsaved.fieldsDay().isEmpty())
        book.setFieldsDay(unsaved.fieldsDay());
    for (auto it = unsaved.rates().cbegin(); it != unsaved.rates().cend(); ++it) {
        BookRate rate = it.value();
        if (rateFieldOf(it.key()))
            rate.day = dayOfRatesText(book.fieldsDay());
        book.put(it.key(), rate);
    }
    return book;
}

// With the rule of the load for the file's own six: a number no currency
// can have counts as unreadable, so that the configuration's Next puts its
// default in its place. What the user typed keeps the design's rule.
RateBook unreadableAsEmpty(RateBook book, const RateBook &unsaved) {
    for (const Currency *currency : fieldCurrencies()) {
        const QString code(currency->code);
        if (unsaved.contains(code))
            continue;
        const BookRate rate = *book.rate(code);
        const RateVerdict verdict =
            judgeRate(rate.text, decimalMarkOf(rate, regionalSettings().decimalSeparator));
        if (verdict == RateVerdict::NotPositive || verdict == RateVerdict::OutOfRange)
            book.setFieldText(code, QString());
    }
    return book;
}

bool holdsAField(const RateBook &book) {
    const QMap<QString, BookRate> &rates = book.rates();
    return std::any_of(rates.keyBegin(), rates.keyEnd(),
                       [](const QString &code) { return rateFieldOf(code) != nullptr; });
}

// The factor of the file's pair from the rates the file holds, by the rule
// every face converts with: a default for a rate that does not read. A pair
// of fixed rates keeps a factor that is its own.
std::optional<QString> filePairFactor(const StoredSettings &file, const QString &savedFactor) {
    if (!file.choice)
        return std::nullopt;
    const QChar separator = regionalSettings().decimalSeparator;
    const QString factor =
        factorFromBook(file.choice->primary, file.choice->secondary,
                       file.rates.forConversion(separator), separator, RatesRead::PairOnly);
    if (!pairUsesFloatingRates(file.choice->primary, file.choice->secondary) &&
        isFactorOf(savedFactor, factor))
        return std::nullopt;
    return factor;
}

} // namespace

ChoiceSave SettingsStore::saveConfiguration(const Conversion &conversion, const RateBook &unsaved) {
    using namespace settings;
    ChoiceSave result;
    const Snapshot after = commit(kPrimaryCurrency, [&](const Snapshot &now) {
        const StoredSettings file = parse(now);
        const RateBook kept = fileRatesWith(file, unsaved);
        RateBook book = unreadableAsEmpty(kept, unsaved);
        const RateBook beforeDefaults = book;
        result.factor = choiceFactor(conversion, book, regionalSettings().decimalSeparator,
                                     languageOfCode(conversion.languageCode));
        result.book = book;
        result.defaultsPut = !(book == beforeDefaults);
        Values values{
            {kPrimaryCurrency, savedCurrencyText(conversion.primary)},
            {kSecondaryCurrency, savedCurrencyText(conversion.secondary)},
            {kFactor, result.factor},
            {kNotation, conversion.dotNotation ? kDotNotation : kCommaNotation},
            {kLanguage, QString::number(conversion.languageCode)},
        };
        // The rates not yet kept; all six when one of them is a field's, so
        // that a load reads them.
        if (holdsAField(unsaved)) {
            appendFieldTexts(values, kept);
            values.append({kUpdateDate, kept.fieldsDay()});
        }
        appendEcbRates(values, unsaved);
        return values;
    });
    const StoredSettings file = parse(after);
    result.savedRates = {file.rates, file.address.value_or(rateSources().ecb)};
    return result;
}

RatesSave SettingsStore::saveRates(const Rates &rates) {
    RatesSave result;
    const Snapshot after = commit(firstRateName(), [&](const Snapshot &now) {
        Values values;
        appendFieldTexts(values, rates.book);
        values.append({settings::kSourceAddress, rates.address});
        values.append({settings::kUpdateDate, rates.book.fieldsDay()});
        appendEcbRates(values, rates.book);
        // The factor is of the rates the file holds once these are in it.
        Snapshot saved = now;
        for (const auto &[name, value] : values)
            saved.insert(name, value);
        const StoredSettings file = parse(saved);
        if (const std::optional<QString> factor =
                filePairFactor(file, rawValue(now, settings::kFactor)))
            values.append({settings::kFactor, *factor});
        return values;
    });
    const StoredSettings file = parse(after);
    result.savedRates = {rates.book, rates.address};
    result.choice = file.choice;
    return result;
}

RefreshSave SettingsStore::saveRefresh(const DocumentRates &document, const QString &address) {
    using namespace settings;
    RefreshSave result;
    const Snapshot known = known_;
    const Snapshot after = commit(firstRateName(), [&](const Snapshot &now) -> Values {
        result.changedElsewhere = !sameRates(now, known);
        const StoredSettings file = parse(now);
        if (file.address.value_or(rateSources().ecb) != address)
            return {};
        // Only a day newer than the file's; a day after today there is no
        // day, which the refresh mends.
        const QString day = document.day.value_or(QString());
        RateBook rates = file.rates.orStart(regionalSettings().decimalSeparator);
        const QDate current = dayOfRatesText(rates.fieldsDay());
        const bool currentIsADay = current.isValid() && !isAfterToday(current, currentTime());
        if (currentIsADay && dayOfRatesText(day) <= current)
            return {};

        Values values;
        rates.takeDocument(document.rates, document.day);
        if (file.rates.hasFields()) {
            for (const auto &[code, text] : document.rates) {
                if (const Currency::Field *field = rateFieldOf(code))
                    values.append({field->settingsName, text});
            }
        } else {
            // Nothing saved yet: the file gets all six, as a load would read them.
            appendFieldTexts(values, rates);
        }
        values.append({kSourceAddress, address});
        values.append({kUpdateDate, day});
        RateBook written;
        written.takeDocument(document.rates, document.day);
        appendEcbRates(values, written);

        if (file.choice) {
            const QChar separator = regionalSettings().decimalSeparator;
            const QString factor = factorFromBook(file.choice->primary, file.choice->secondary,
                                                  rates, separator, RatesRead::PairOnly);
            if (pairUsesFloatingRates(file.choice->primary, file.choice->secondary) ||
                !isFactorOf(rawValue(now, kFactor), factor)) {
                values.append({kFactor, factor});
                result.factor = factor;
            }
        }
        result.written = true;
        return values;
    });
    known_ = after;
    result.settings = parse(after);
    result.savedRates = {result.settings.rates, result.settings.address.value_or(address)};
    if (result.savedRates.book.fieldsDay().isEmpty())
        result.savedRates.book.setFieldsDay(document.day.value_or(QString()));
    return result;
}

} // namespace solvano
