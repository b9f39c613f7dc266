// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/dayratetext.h"

#include "core/currencies/currency.h"
#include "core/currencies/currencynames.h"
#include "core/currencies/ecbcalendar.h"

#include <QDir>
#include <QUrl>
#include <array>

namespace solvano {
namespace {

using Texts = std::array<const char *, 4>; // by Language

// The enumerators index the table in texts(), so their order is the order of its rows. Inserting,
// moving or removing one here means doing the same to its row there, or other messages come out.
enum class Phrase {
    Fixed,
    Ecb,
    EcbOfBoth,
    OtherAddress,
    OwnRate,
    NoneYet,
    BeforeFirstRate,
    AfterToday,
    NotPublished,
    OwnRateOnlyToday,
    NotHeld,
    OnlyPastDays,
    Unreadable,
    StartValue,
    FactorUnknown,
};

// Italian, English, French, Spanish.
const Texts &texts(Phrase phrase) {
    // Row n belongs to the Phrase of value n, and a row's four strings follow the order of
    // Language. The markers are numbered, so a translation may place them where its grammar wants
    // them, but each must keep the meaning it has in the other three: in the row for another
    // address, %1 is the day and %2 the address.
    static const Texts table[] = {
        {"tasso di conversione fisso dell'euro", "fixed euro conversion rate",
         "taux de conversion fixe de l'euro", "tipo de conversión fijo del euro"},
        {"tasso di riferimento BCE del %1", "ECB reference rate of %1",
         "taux de référence de la BCE du %1", "tipo de referencia del BCE del %1"},
        {"tassi di riferimento BCE del %1", "ECB reference rates of %1",
         "taux de référence de la BCE du %1", "tipos de referencia del BCE del %1"},
        {"tasso del %1 da %2", "rate of %1 from %2", "taux du %1 venant de %2",
         "tipo del %1 desde %2"},
        {"il tuo tasso, di un giorno non noto", "your own rate, of a day that is not known",
         "votre propre taux, d'un jour inconnu", "su propio tipo, de un día desconocido"},
        {"nessun tasso ancora", "no rate yet", "pas encore de taux", "aún sin tipo"},
        {"Non c'è un tasso per %1 prima del %2.", "There is no rate for %1 before %2.",
         "Il n'y a pas de taux pour %1 avant le %2.", "No hay ningún tipo para %1 antes del %2."},
        {"Non c'è un tasso per %1 il %2: è dopo oggi.",
         "There is no rate for %1 on %2: it is after today.",
         "Il n'y a pas de taux pour %1 le %2 : c'est après aujourd'hui.",
         "No hay ningún tipo para %1 el %2: es posterior a hoy."},
        {"La BCE non ha pubblicato un tasso per %1 il %2.",
         "The ECB published no rate for %1 on %2.", "La BCE n'a publié aucun taux pour %1 le %2.",
         "El BCE no publicó ningún tipo para %1 el %2."},
        {"%1 ha solo il tuo tasso di oggi, nessuno per il %2.",
         "%1 has only your own rate of today, none for %2.",
         "%1 n'a que votre propre taux d'aujourd'hui, aucun pour le %2.",
         "%1 solo tiene su propio tipo de hoy, ninguno para el %2."},
        {"Il tasso di %1 del %2 non è ancora qui: \"solvano update --history\" scarica "
         "l'intera storia della BCE.",
         "The rate of %1 on %2 is not held yet: \"solvano update --history\" downloads "
         "the ECB's whole history.",
         "Le taux de %1 du %2 n'est pas encore là : \"solvano update --history\" "
         "télécharge tout l'historique de la BCE.",
         "El tipo de %1 del %2 aún no está aquí: \"solvano update --history\" descarga "
         "toda la historia del BCE."},
        {"%1 ha un tasso solo nei giorni passati, dalla storia della BCE.",
         "%1 has a rate only on past days, from the ECB's history.",
         "%1 n'a de taux que pour les jours passés, tirés de l'historique de la BCE.",
         "%1 solo tiene tipo en días pasados, del historial del BCE."},
        {"L'archivio dei tassi passati %1 contiene per %2 del %3 un tasso illeggibile.",
         "The store of past rates %1 holds an unreadable rate for %2 on %3.",
         "La base des taux passés %1 contient pour %2 du %3 un taux illisible.",
         "El almacén de tipos pasados %1 contiene para %2 del %3 un tipo ilegible."},
        {"valore iniziale, non ancora aggiornato", "start value, not yet updated",
         "valeur de départ, pas encore mise à jour", "valor inicial, aún sin actualizar"},
        {"non si sa da quali tassi venga il fattore di cambio",
         "where the exchange rate factor came from is not known",
         "l'origine du facteur de change n'est pas connue",
         "no se sabe de dónde viene el valor de cambio"},
    };
    // Nothing checks the index, so a Phrase without a row would read past the end of the table.
    return table[static_cast<int>(phrase)];
}

// Gives the sentence with its %1, %2 markers still in it; the callers fill them with arg().
QString text(Phrase phrase, std::optional<Language> language) {
    const int index = static_cast<int>(language.value_or(Language::English));
    // The table holds narrow strings with accented letters, so they are decoded as UTF-8; a
    // Latin-1 conversion would break "è" or "ñ".
    return QString::fromUtf8(texts(phrase)[static_cast<std::size_t>(index)]);
}

// "USA Dollars (USD)", "Corone svedesi (SEK)"; a code the history holds
// beyond the program's currencies stands alone ("RUB").
QString labelOf(const QString &code, std::optional<Language> language) {
    const Currency *currency = findCurrencyByCode(code);
    // Both values go into one arg() call, which replaces in a single pass: a marker-like sequence
    // inside the name would not be filled in by the code.
    return currency ? QStringLiteral("%1 (%2)").arg(shownCurrencyName(*currency, language), code)
                    : code;
}

QString usedText(const RateUsed &used, std::optional<Language> language, DayStyle style) {
    switch (used.kind) {
    case RateUsed::Kind::Fixed:
        return text(Phrase::Fixed, language);
    case RateUsed::Kind::Ecb:
        // With no valid day there is nothing to put after "of", so the ECB kind without a day
        // reads "no rate yet".
        if (!used.day.isValid())
            return text(Phrase::NoneYet, language);
        return text(Phrase::Ecb, language).arg(dayText(used.day, style));
    case RateUsed::Kind::OtherAddress:
        // Day and address must go in together. With chained arg() calls, a percent sequence in an
        // address filled in first, such as %20, could be taken for a marker by the next call.
        return text(Phrase::OtherAddress, language).arg(dayText(used.day, style), used.address);
    case RateUsed::Kind::OwnRate:
        return text(Phrase::OwnRate, language);
    case RateUsed::Kind::StartValue:
        return text(Phrase::StartValue, language);
    case RateUsed::Kind::FactorUnknown:
        return text(Phrase::FactorUnknown, language);
    }
    // The switch returns for each enumerator; this serves a value outside them.
    return {};
}

} // namespace

QString dayText(QDate day, DayStyle style) {
    // For 22 March 2013, Iso gives 2013-03-22 whatever the locale, and the other style leaves the
    // writing to ratesDayText.
    return style == DayStyle::Iso ? day.toString(Qt::ISODate) : ratesDayText(day);
}

QString shortOriginText(const RateInUse &rate) {
    // Tested before the kind, because todayRate sets a kind even when the book has no rate: only
    // the empty text tells that there is none.
    if (rate.text.isEmpty())
        return QStringLiteral("none");
    const RateUsed &used = rate.used;
    switch (used.kind) {
    case RateUsed::Kind::Fixed:
        return QStringLiteral("fixed");
    case RateUsed::Kind::Ecb:
        // The rate has a text here but no known day, so the origin stands without one instead of
        // ending in a blank.
        if (!used.day.isValid())
            return QStringLiteral("ECB");
        return QStringLiteral("ECB ") + dayText(used.day, DayStyle::Iso);
    case RateUsed::Kind::OtherAddress: {
        // Only the host is shown, which keeps the entry short. An address in which QUrl finds no
        // host, such as a bare file name, becomes "other".
        const QString host = QUrl(used.address).host();
        return host.isEmpty() ? QStringLiteral("other") : host;
    }
    case RateUsed::Kind::OwnRate:
        return QStringLiteral("yours");
    case RateUsed::Kind::StartValue:
        return QStringLiteral("start");
    // Leaves the switch for the "unknown" at the end, which thus serves this kind and any value
    // outside the enumerators.
    case RateUsed::Kind::FactorUnknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString ratesUsedText(const QList<RateUsed> &rates, std::optional<Language> language,
                      DayStyle style) {
    // The conversions leave the euro out of their list, so an empty list means that both sides
    // were the euro.
    if (rates.isEmpty()) // the euro to itself
        return text(Phrase::Fixed, language);
    QStringList each;
    for (const RateUsed &used : rates)
        each << usedText(used, language, style);
    // A single entry is the euro with one other currency, a currency with itself, or the lone
    // FactorUnknown entry, whose code is empty. None needs a code in front.
    if (rates.size() == 1)
        return each.first();
    // The finished texts are compared, not the fields: two fixed currencies with different euro
    // days still give one phrase, while two ECB rates of different days stay apart.
    if (each.first() == each.last()) {
        // Two ECB rates of the same day take the plural wording. Without a valid day both texts
        // are "no rate yet", which the return below gives once.
        if (rates[0].kind == RateUsed::Kind::Ecb && rates[0].day.isValid())
            return text(Phrase::EcbOfBoth, language).arg(dayText(rates[0].day, style));
        return each.first();
    }
    // Reads exactly two entries, the most the conversions put in the list. A dollar and a lira
    // give "USD: ECB reference rate of 2013-03-22; ITL: fixed euro conversion rate".
    return QStringLiteral("%1: %2; %3: %4").arg(rates[0].code, each[0], rates[1].code, each[1]);
}

QString noRateText(const NoDayRate &why, std::optional<Language> language, DayStyle style) {
    const QString label = labelOf(why.code, language);
    // The day asked for. Some reasons below name another day instead, the one that explains the
    // refusal.
    const QString day = dayText(why.day, style);
    switch (why.reason) {
    case NoDayRate::Reason::BeforeFirstRate:
        // Names the first day that has a rate, so the reader learns from when on to ask.
        return text(Phrase::BeforeFirstRate, language).arg(label, dayText(why.since, style));
    case NoDayRate::Reason::AfterToday:
        return text(Phrase::AfterToday, language).arg(label, day);
    case NoDayRate::Reason::NotPublished:
        // Names the publication day looked up, not the day asked for: a question about Sunday
        // 2013-03-24 answered from Friday's publication names 2013-03-22.
        return text(Phrase::NotPublished, language).arg(label, dayText(why.dayUsed, style));
    case NoDayRate::Reason::OwnRateOnlyToday:
        return text(Phrase::OwnRateOnlyToday, language).arg(label, day);
    case NoDayRate::Reason::NotHeld:
        return text(Phrase::NotHeld, language).arg(label, day);
    case NoDayRate::Reason::OnlyPastDays:
        // This sentence has no marker for a day, so only the label is passed.
        return text(Phrase::OnlyPastDays, language).arg(label);
    case NoDayRate::Reason::Unreadable:
        // The markers are store, currency, day in that order. All three are filled in one pass, so
        // a percent sign in the path stays as it is.
        return text(Phrase::Unreadable, language)
            .arg(QDir::toNativeSeparators(why.store), label, dayText(why.dayUsed, style));
    }
    return {};
}

} // namespace solvano
