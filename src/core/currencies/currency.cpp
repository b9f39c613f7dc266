// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/currency.h"

#include "platform/numtext.h"
#include "platform/real48.h"

#include <algorithm>
#include <cmath>

namespace solvano {
namespace {

using Group = Currency::Group;
using Rate = Currency::Rate;
using L = QLatin1StringView;

// Takes the rate twice, as a number and as its written text, because a number cannot keep trailing
// zeros: the kuna's 7.53450L equals 7.5345L, while its text still says "7.53450". Both have to be
// changed together. The group is a parameter since fixed rates occur both among the first
// seventeen and among the former currencies.
constexpr Currency fixed(const char *name, const char *code, Group group, long double rate,
                         const char *text, int euroYear) {
    // The views only point at the characters and copy nothing, so the arguments have to be string
    // literals or other text that outlives the table.
    return {L(name), L(code), group, Rate::Fixed, rate, L(text), euroYear, {}};
}
// Leaves the rate at 0 and its text empty, since the rate of such a currency is not part of this
// table. The 0 is no rate to calculate with; code has to look at the kind, Rate::Field, first.
constexpr Currency field(const char *name, const char *code, Currency::Field field) {
    return {L(name), L(code), Group::FirstSeventeen, Rate::Field, 0, L(), 0, field};
}
// As with a field currency, the 0 only fills the place of a rate that has to come from elsewhere.
// These entries have no settings field of their own, so their field member stays at its defaults
// and means nothing.
constexpr Currency ecb(const char *name, const char *code) {
    return {L(name), L(code), Group::Ecb, Rate::Ecb, 0, L(), 0, {}};
}
// The field's number, settings value, start text, defaults for the dot and
// the comma notation, and whether the ECB publishes it.
constexpr Currency::Field rateField(int number, const char *settingsName, const char *start,
                                    const char *dotDefault, const char *commaDefault,
                                    bool fromEcb = true) {
    // The number has to be from 1 to 6 and used once, because fieldCurrencies() turns it into an
    // array position. The start text is written with a decimal comma, while the two defaults each
    // follow their own notation: the dollar has "1,16675", then "1.171" and "1,171".
    return {number, L(settingsName), L(start), L(dotDefault), L(commaDefault), fromEcb};
}

// Every fixed rate is an official irrevocable euro conversion rate, used as
// written and never inverted.
constexpr std::array<Currency, 52> kCurrencies{{
    fixed("Austrian Shillings", "ATS", Group::FirstSeventeen, 13.7603L, "13.7603", 1999),
    fixed("Belgian Francs", "BEF", Group::FirstSeventeen, 40.3399L, "40.3399", 1999),
    field("Colombian Pesos", "COP", rateField(4, "PCO", "2000,00", "2000", "2000", false)),
    fixed("Dutch Guilders", "NLG", Group::FirstSeventeen, 2.20371L, "2.20371", 1999),
    fixed("Euro", "EUR", Group::FirstSeventeen, 1, "1", 1999),
    fixed("Finnish Marks", "FIM", Group::FirstSeventeen, 5.94573L, "5.94573", 1999),
    fixed("French Francs", "FRF", Group::FirstSeventeen, 6.55957L, "6.55957", 1999),
    fixed("German Marks", "DEM", Group::FirstSeventeen, 1.95583L, "1.95583", 1999),
    fixed("Irish Liras", "IEP", Group::FirstSeventeen, 0.787564L, "0.787564", 1999),
    fixed("Italian Liras", "ITL", Group::FirstSeventeen, 1936.27L, "1936.27", 1999),
    field("Japanese YEN", "JPY", rateField(3, "YEN", "132,800", "132", "132")),
    field("Norvegian Crowns", "NOK", rateField(6, "CNO", "8,87140", "8.87140", "8,87140")),
    fixed("Portuguese Scudos", "PTE", Group::FirstSeventeen, 200.482L, "200.482", 1999),
    fixed("Spanish Pesetas", "ESP", Group::FirstSeventeen, 166.386L, "166.386", 1999),
    field("Swiss Francs", "CHF", rateField(5, "FSV", "1,60778", "1.60", "1,60")),
    field("UK Pounds", "GBP", rateField(2, "BTP", "0,705455", "0.70", "0,70")),
    field("USA Dollars", "USD", rateField(1, "USD", "1,16675", "1.171", "1,171")),

    ecb("Australian Dollars", "AUD"),
    ecb("Brazilian Reals", "BRL"),
    ecb("Canadian Dollars", "CAD"),
    ecb("Chinese Yuan", "CNY"),
    ecb("Czech Crowns", "CZK"),
    ecb("Danish Crowns", "DKK"),
    ecb("Hong Kong Dollars", "HKD"),
    ecb("Hungarian Forints", "HUF"),
    ecb("Icelandic Crowns", "ISK"),
    ecb("Indian Rupees", "INR"),
    ecb("Indonesian Rupiah", "IDR"),
    ecb("Israeli Shekels", "ILS"),
    ecb("Malaysian Ringgits", "MYR"),
    ecb("Mexican Pesos", "MXN"),
    ecb("NZ Dollars", "NZD"),
    ecb("Philippine Pesos", "PHP"),
    ecb("Polish Zlotys", "PLN"),
    ecb("Romanian Lei", "RON"),
    ecb("S. African Rands", "ZAR"),
    ecb("Singapore Dollars", "SGD"),
    ecb("South Korean Won", "KRW"),
    ecb("Swedish Crowns", "SEK"),
    ecb("Thai Baht", "THB"),
    ecb("Turkish Liras", "TRY"),

    fixed("Bulgarian Leva", "BGN", Group::Former, 1.95583L, "1.95583", 2026),
    fixed("Croatian Kunas", "HRK", Group::Former, 7.53450L, "7.53450", 2023),
    fixed("Cypriot Pounds", "CYP", Group::Former, 0.585274L, "0.585274", 2008),
    fixed("Estonian Crowns", "EEK", Group::Former, 15.6466L, "15.6466", 2011),
    fixed("Greek Drachmas", "GRD", Group::Former, 340.750L, "340.750", 2001),
    fixed("Latvian Lats", "LVL", Group::Former, 0.702804L, "0.702804", 2014),
    fixed("Lithuanian Litas", "LTL", Group::Former, 3.45280L, "3.45280", 2015),
    fixed("Luxemburg Francs", "LUF", Group::Former, 40.3399L, "40.3399", 1999),
    fixed("Maltese Liras", "MTL", Group::Former, 0.429300L, "0.429300", 2008),
    fixed("Slovak Crowns", "SKK", Group::Former, 30.1260L, "30.1260", 2009),
    fixed("Slovenian Tolars", "SIT", Group::Former, 239.640L, "239.640", 2007),
}};

// Zeros between the decimal mark and the first significant digit of a
// value below 1.
int leadingZerosOf(long double value) {
    // The value must not be 0, whose logarithm is minus infinity and has no int; both callers rule
    // that out first. For 0.000516 the logarithm is about -3.29, its floor -4, and 4 - 1 gives the
    // 3 zeros after the mark. For 0.5 the floor is -1 and the result 0.
    return -static_cast<int>(std::floor(std::log10(std::fabs(value)))) - 1;
}

// A factor of 1 or more keeps six decimals; one below 1 ten significant
// digits, of the twelve a 48-bit real holds (six decimals would keep only
// three of the euro's factor into lire), never fewer than six decimals.
int decimalsFor(long double factor) {
    constexpr int kSignificant = 10;
    // Zero is tested here because it is also below 1 and would otherwise reach the logarithm in
    // leadingZerosOf.
    if (factor == 0 || std::fabs(factor) >= 1)
        return 6;
    // One euro in lire, 1 / 1936.27, has 3 leading zeros and so gets 13 decimals: 0.0005164568991.
    // A factor such as 0.585274 has none and gets 10.
    return std::max(6, leadingZerosOf(factor) + kSignificant);
}

} // namespace

// The span refers to the constant table itself, so it and pointers to its entries stay valid for
// the whole run.
std::span<const Currency> currencies() {
    return kCurrencies;
}

// Keeps the table's order, so a position in this list is the same position in currencies().
QStringList currencyNames() {
    QStringList names;
    for (const Currency &currency : kCurrencies)
        names << QString(currency.name);
    return names;
}

// Matches the whole name with its letter case and spaces: "USA Dollars" is found, "usa dollars"
// and "USD" are not. The result points into the constant table, so nobody has to free it; nullptr
// means an unknown name, and callers have to test for it.
const Currency *findCurrency(const QString &name) {
    for (const Currency &currency : kCurrencies)
        if (name == currency.name)
            return &currency;
    return nullptr;
}

// More forgiving than findCurrency: spaces around the code and its letter case do not count, so "
// usd " finds USD. An empty or unknown code gives nullptr.
const Currency *findCurrencyByCode(const QString &code) {
    const QString trimmed = code.trimmed();
    for (const Currency &currency : kCurrencies)
        if (trimmed.compare(currency.code, Qt::CaseInsensitive) == 0)
            return &currency;
    return nullptr;
}

// Position n holds the currency whose field number is n + 1, whatever its place in the table: USD,
// GBP, JPY, COP, CHF, NOK.
const std::array<const Currency *, 6> &fieldCurrencies() {
    // Built on the first call and kept; the language makes this first initialization run once even
    // when several threads arrive together.
    static const std::array<const Currency *, 6> inOrder = [] {
        std::array<const Currency *, 6> found{};
        for (const Currency &currency : kCurrencies) {
            // Only field currencies may pass, as the field number of the others is not set. The
            // number is turned into an unsigned position, so a number of 0 wraps to a huge one,
            // and at() throws for it just as for 7. Two entries with the same number would
            // overwrite each other and leave a nullptr in another slot.
            if (currency.rate == Rate::Field)
                found.at(std::size_t(currency.field.number - 1)) = &currency;
        }
        return found;
    }();
    return inOrder;
}

const Currency::Field *rateFieldOf(const QString &code) {
    const Currency *currency = findCurrencyByCode(code);
    // The lookup ignores case and spaces, so the code is compared once more exactly: "USD" returns
    // its field, "usd" and " USD" return nullptr. A currency with a fixed or ECB rate, such as EUR
    // or AUD, gives nullptr too.
    return currency && currency->rate == Rate::Field && currency->code == code ? &currency->field
                                                                               : nullptr;
}

QString currencyNameForText(const QString &text) {
    // A full name is returned as it is; only other text is tried as a code. So "usd" becomes "USA
    // Dollars", and text that is neither comes back unchanged, which means the result is not
    // certain to be a known name.
    if (findCurrency(text))
        return text;
    if (const Currency *currency = findCurrencyByCode(text))
        return QString(currency->name);
    return text;
}

QString savedCurrencyText(const QString &name) {
    const Currency *currency = findCurrency(name);
    // The first seventeen are saved by name, the rest by code: "Swiss Francs" stays, "Australian
    // Dollars" becomes "AUD". An unknown name is kept as it is, so nothing is lost by saving it.
    if (!currency || currency->group == Group::FirstSeventeen)
        return name;
    return QString(currency->code);
}

// Reverses savedCurrencyText: "AUD" becomes "Australian Dollars" again, and a saved name passes
// through. Because both forms are read, a currency saved by name in any group is understood as
// well.
QString currencyNameOfSaved(const QString &saved) {
    return currencyNameForText(saved);
}

bool hasFloatingRate(const QString &name) {
    const Currency *currency = findCurrency(name);
    // Field and ECB currencies count as floating. An unknown name gives false, so false alone does
    // not prove that the rate is fixed.
    return currency && currency->rate != Currency::Rate::Fixed;
}

// One floating side is enough, since the pair's factor is a quotient of both rates: lire to euro
// gives false, lire to dollars true.
bool pairUsesFloatingRates(const QString &primary, const QString &secondary) {
    return hasFloatingRate(primary) || hasFloatingRate(secondary);
}

// The message is in English whatever the program's language. The name is also kept by itself, so a
// handler can word its own sentence and find the code through findCurrency.
MissingRateError::MissingRateError(const Currency &currency)
    : Error(QStringLiteral("There is no exchange rate for %1 (%2) yet")
                .arg(currency.name, currency.code)),
      currencyName(currency.name) {}

QString factorText(long double factor, QChar decimalSeparator) {
    const int decimals = decimalsFor(factor);
    QString text = formatFixed(factor, decimals, decimalSeparator);
    // Zeros past the design's six decimals say nothing: 0,585274, not
    // 0,5852740000.
    for (int extra = decimals - 6; extra > 0 && text.endsWith(u'0'); --extra)
        text.chop(1);
    return text;
}

// Shortens a factor for display only: text of up to 15 characters, and text that cannot be read as
// a number with a decimal mark, comes back untouched. Longer text is rounded, so the result should
// not replace the factor used for calculating.
QString shownFactor(const QString &factor) {
    constexpr qsizetype kLongest = 15;
    constexpr int kLeastSignificant = 6;
    if (factor.size() <= kLongest)
        return factor;
    // The mark is taken from the text itself, and the shortened text is written with the same one.
    const QChar mark = factor.contains(u',') ? QLatin1Char(',') : QLatin1Char('.');
    const qsizetype markAt = factor.indexOf(mark);
    // Checked before strToFloat, which reports unreadable text by throwing an Error; here such
    // text is simply shown as it stands.
    if (markAt < 0 || !convertsToFloat(factor, mark))
        return factor;
    const long double value = strToFloat(factor, mark);
    // What is left of the 15 characters after the whole part and the mark: 1234567.12345678 has
    // its mark at position 7, so 7 decimals remain and it shows as 1234567.1234568.
    int decimals = int(kLongest - markAt - 1);
    // A very small factor may exceed the 15 characters so that it does not shrink to zeros. With 9
    // leading zeros, 0.0000000001234567890 needs 9 + 6 = 15 decimals where the length alone would
    // allow 13, and shows as 0.000000000123457.
    if (value != 0 && std::fabs(value) < 1)
        decimals = std::max(decimals, leadingZerosOf(value) + kLeastSignificant);
    // A whole part of 15 or more digits makes the count negative, and the lower bound turns that
    // into no decimals.
    return formatFixed(value, std::max(decimals, 0), mark);
}

QString factorWithDot(const QString &factor) {
    QString text = factor.trimmed();
    // A comma is read as the decimal mark only when there is no dot: "0,585274" becomes
    // "0.585274", while "1,234.5" keeps its comma.
    if (!text.contains(u'.'))
        text.replace(u',', u'.');
    return text;
}

// Compares values and not texts, so "0,50" and "0.5" are the same factor. Text that is not a
// number makes strToFloat throw, and the answer is then false.
bool isFactorOf(const QString &saved, const QString &computed) {
    try {
        const long double a = strToFloat(factorWithDot(saved), QLatin1Char('.'));
        const long double b = strToFloat(factorWithDot(computed), QLatin1Char('.'));
        // The tolerance grows with the factors, so large and tiny ones are held to about nine
        // digits alike. For 0.5112918812 it is about 5e-10: 0.5112918811 still matches, 0.511292
        // does not. The comparison includes equality because two zeros have a tolerance of 0.
        return std::fabs(a - b) <= 1e-9L * std::max(std::fabs(a), std::fabs(b));
    } catch (const Error &) {
        return false;
    }
}

// Wider than isFactorOf: it also accepts a saved factor that is the computed one rounded to six
// decimals, which for small factors lies far outside that tolerance.
bool factorComesFrom(const QString &saved, const QString &computed) {
    if (isFactorOf(saved, computed))
        return true;
    try {
        const long double value = strToFloat(factorWithDot(computed), QLatin1Char('.'));
        // Compared as text, so the saved factor has to show exactly six decimals. A computed
        // 0.0005164568991 gives 0.000516 and matches a saved "0,000516"; a saved "0.00052" does
        // not match.
        return factorWithDot(saved) == formatFixed(value, 6, QLatin1Char('.'));
    } catch (const Error &) {
        return false;
    }
}

// The result says how many units of the primary currency one unit of the secondary is worth: lire
// and euro give 1936.27 / 1, written 1936.270000 with a dot. Swapping the arguments gives the
// inverse. Both rates have to be real ones per euro, not the 0 that stands in the table for
// floating currencies.
QString pairFactor(long double primaryPerEuro, long double secondaryPerEuro,
                   QChar decimalSeparator) {
    // Both rates are rounded to the 48-bit real before the division and the quotient after it.
    // Dropping or moving one of these steps can change the last digits of the factor.
    const long double factor =
        roundToReal48(divide(roundToReal48(primaryPerEuro), roundToReal48(secondaryPerEuro)));
    return factorText(factor, decimalSeparator);
}

// Divides by the factor, the counterpart of pairFactor: 10000 lire at 1936.270000 give 5.16 euro.
// Both texts have to use decimalSeparator, and an Error from reading them goes on to the caller.
QString convertedAmount(const QString &amountText, const QString &factorText,
                        QChar decimalSeparator) {
    const long double amount = roundToReal48(strToFloat(amountText, decimalSeparator));
    // The factor is read back from its text, so the result depends on the digits that text
    // carries. Ten euro into lire at 0.0005164568991 give 19362.70, but at 0.000516 they would
    // give 19379.84, which is why factorText writes small factors with more than six decimals.
    const long double factor = strToFloat(factorText, decimalSeparator);
    const long double result = roundToReal48(divide(amount, factor));
    return formatFixed(result, 2, decimalSeparator);
}

} // namespace solvano
