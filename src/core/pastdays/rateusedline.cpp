// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/rateusedline.h"

#include "core/currencies/currency.h"
#include "core/currencies/ecbcalendar.h"
#include "core/pastdays/dayratetext.h"

#include <array>

namespace solvano {
namespace {

using Texts = std::array<const char *, 4>; // by Language

QString pick(const Texts &texts, std::optional<Language> language) {
    // The enumerator's number is the index, so each table must list its texts in the order of
    // Language: Italian, English, French, Spanish. They are UTF-8 because of the accents.
    return QString::fromUtf8(texts[static_cast<std::size_t>(language.value_or(Language::English))]);
}

QString weekday(QDate day, std::optional<Language> language) {
    static const Texts names[] = {
        {"lunedì", "Monday", "lundi", "lunes"},
        {"martedì", "Tuesday", "mardi", "martes"},
        {"mercoledì", "Wednesday", "mercredi", "miércoles"},
        {"giovedì", "Thursday", "jeudi", "jueves"},
        {"venerdì", "Friday", "vendredi", "viernes"},
        {"sabato", "Saturday", "samedi", "sábado"},
        {"domenica", "Sunday", "dimanche", "domingo"},
    };
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, the table from 0. An invalid day has
    // weekday 0 and would index before the table, so callers check the day first.
    return pick(names[day.dayOfWeek() - 1], language);
}

QString people(QDate day) {
    return dayText(day, DayStyle::People);
}

// The currencies the ECB quoted before the euro replaced them, as a
// sentence names them in each language (with the preposition it needs).
QString formerCurrency(const QString &code, std::optional<Language> language) {
    struct Row {
        const char *code;
        Texts names;
    };
    // Each text fits the %2 of the "before ... joined the euro" sentence in usedText: Italian
    // "prima del passaggio %2 all'euro" becomes "prima del passaggio della kuna all'euro", while
    // English needs a subject, "before the kuna joined the euro".
    static const Row rows[] = {
        {"BGN", {"del lev", "the lev", "du lev", "del lev"}},
        {"CYP",
         {"della lira cipriota", "the Cypriot pound", "de la livre chypriote",
          "de la libra chipriota"}},
        {"EEK",
         {"della corona estone", "the kroon", "de la couronne estonienne", "de la corona estonia"}},
        {"HRK", {"della kuna", "the kuna", "de la kuna", "de la kuna"}},
        {"LTL", {"del litas", "the litas", "du litas", "del litas"}},
        {"LVL", {"del lats", "the lats", "du lats", "del lats"}},
        {"MTL",
         {"della lira maltese", "the Maltese lira", "de la livre maltaise", "de la lira maltesa"}},
        {"SIT", {"del tallero sloveno", "the tolar", "du tolar", "del tólar"}},
        {"SKK",
         {"della corona slovacca", "the koruna", "de la couronne slovaque",
          "de la corona eslovaca"}},
    };
    for (const Row &row : rows) {
        if (code == QLatin1String(row.code))
            return pick(row.names, language);
    }
    // A code outside the table falls back to the currency's name, and an unknown one to the code
    // itself, so the sentence has something in that place.
    const Currency *currency = findCurrencyByCode(code);
    return currency ? QString(currency->name) : code;
}

// Why the day used is not the day asked.
QString gapReason(QDate chosen, std::optional<Language> language) {
    // The weekend is tested before the TARGET calendar, so a Saturday or Sunday is explained by
    // its weekday and not as a holiday.
    if (chosen.dayOfWeek() == Qt::Saturday)
        return pick({"la BCE non ne pubblica il sabato", "the ECB publishes none on Saturdays",
                     "la BCE n'en publie pas le samedi", "el BCE no publica ninguno los sábados"},
                    language);
    if (chosen.dayOfWeek() == Qt::Sunday)
        return pick({"la BCE non ne pubblica la domenica", "the ECB publishes none on Sundays",
                     "la BCE n'en publie pas le dimanche",
                     "el BCE no publica ninguno los domingos"},
                    language);
    // A holiday's date is added in brackets, as the sentence does not tell which day it means: for
    // 29.03.2013, a Good Friday, it ends in "(29.03.2013)".
    if (!isTargetWorkingDay(chosen))
        return pick({"la BCE non ne pubblica nei giorni festivi TARGET",
                     "the ECB publishes none on TARGET holidays",
                     "la BCE n'en publie pas les jours fériés TARGET",
                     "el BCE no publica ninguno los festivos de TARGET"},
                    language)
            .append(QStringLiteral(" (%1)").arg(people(chosen)));
    // A working day for which an older rate was used: only the fact is stated, with no cause.
    return pick({"la BCE non ne ha pubblicato il %1", "the ECB published none on %1",
                 "la BCE n'en a publié aucun le %1", "el BCE no publicó ninguno el %1"},
                language)
        .arg(people(chosen));
}

// Tells an ECB rate from the time before the currency's fixed one. A currency with no euro day
// gives false. Callers make sure first that `used.day` is valid.
bool beforeEuroDay(const RateUsed &used) {
    const QDate euroDay = euroDayOf(used.code);
    return euroDay.isValid() && used.day < euroDay;
}

// One currency's rate: "fixed euro conversion rate, since 01.01.2023".
QString usedText(const RateUsed &used, QDate chosen, bool fromHistory, bool plural,
                 std::optional<Language> language) {
    // The text starts in lower case, as it may follow a code and a colon; rateUsedLine capitalises
    // it when it stands first. `plural` matters for an ECB rate alone, when one sentence speaks
    // for two currencies.
    switch (used.kind) {
    case RateUsed::Kind::Fixed:
        return pick({"tasso di conversione fisso dell'euro, dal %1",
                     "the fixed euro conversion rate, since %1",
                     "taux de conversion fixe de l'euro, depuis le %1",
                     "tipo de conversión fijo del euro, desde el %1"},
                    language)
            .arg(people(used.day));
    case RateUsed::Kind::Ecb: {
        // Without a day there is no date to name and nothing to compare with `chosen`, so the
        // general text after the switch is used.
        if (!used.day.isValid())
            break;
        // This sentence takes the place of the weekday and of the gap reason, even when the rate
        // is older than the day asked.
        if (fromHistory && beforeEuroDay(used))
            return pick({"tasso della BCE del %1, prima del passaggio %2 all'euro",
                         "the ECB's rate of %1, before %2 joined the euro",
                         "taux de la BCE du %1, avant le passage %2 à l'euro",
                         "tipo del BCE del %1, antes del paso %2 al euro"},
                        language)
                .arg(people(used.day), formerCurrency(used.code, language));
        QString text =
            plural ? pick({"tassi di riferimento BCE di %1 %2", "ECB reference rates of %1 %2",
                           "taux de référence de la BCE du %1 %2",
                           "tipos de referencia del BCE del %1 %2"},
                          language)
                   : pick({"tasso di riferimento BCE di %1 %2", "ECB reference rate of %1 %2",
                           "taux de référence de la BCE du %1 %2",
                           "tipo de referencia del BCE del %1 %2"},
                          language);
        text = text.arg(weekday(used.day, language), people(used.day));
        // The reason is added only when the rate is older than the day asked. For Saturday
        // 23.03.2013 answered with the rate of Friday 22.03.2013, the text goes on ": the ECB
        // publishes none on Saturdays". French sets a space before the colon.
        if (fromHistory && used.day < chosen)
            text += pick({": ", ": ", " : ", ": "}, language) + gapReason(chosen, language);
        return text;
    }
    case RateUsed::Kind::OtherAddress:
    case RateUsed::Kind::OwnRate:
    case RateUsed::Kind::StartValue:
    case RateUsed::Kind::FactorUnknown:
        return ratesUsedText({used}, language, DayStyle::People);
    }
    return ratesUsedText({used}, language, DayStyle::People);
}

QString capitalised(QString text) {
    // An empty text has no first character to change.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

QString rateUsedLine(const QList<RateUsed> &rates, QDate chosen, bool fromHistory,
                     std::optional<Language> language) {
    if (rates.isEmpty()) // the euro to itself
        return capitalised(ratesUsedText({}, language, DayStyle::People));
    // One rate means that the other currency is the euro, or that a saved factor stands alone; no
    // code is needed to tell rates apart.
    if (rates.size() == 1)
        return capitalised(usedText(rates[0], chosen, fromHistory, false, language));
    const RateUsed &first = rates[0];
    const RateUsed &second = rates[1];
    // One plural sentence serves both currencies when their ECB rates are of the same known day. A
    // rate from before a currency's euro day is kept out, as its sentence names that one currency.
    // The valid day is checked before beforeEuroDay compares it.
    const bool sameEcbDay = first.kind == RateUsed::Kind::Ecb &&
                            second.kind == RateUsed::Kind::Ecb && first.day == second.day &&
                            first.day.isValid() && !(fromHistory && beforeEuroDay(first)) &&
                            !(fromHistory && beforeEuroDay(second));
    if (sameEcbDay)
        return capitalised(usedText(first, chosen, fromHistory, true, language));
    // Two fixed rates that began on the same day share one sentence; with different days each
    // needs its own, as the text names the day.
    if (first.kind == RateUsed::Kind::Fixed && second.kind == RateUsed::Kind::Fixed &&
        first.day == second.day)
        return capitalised(usedText(first, chosen, fromHistory, false, language));
    // Each rate is explained after its code, so one may carry a gap reason and the other not. The
    // codes lead the line, so nothing is capitalised.
    return QStringLiteral("%1: %2; %3: %4")
        .arg(first.code, usedText(first, chosen, fromHistory, false, language), second.code,
             usedText(second, chosen, fromHistory, false, language));
}

QString noRateLine(const NoDayRate &why, std::optional<Language> language) {
    // Only a day not held can be helped by a download, so only that reason gets the window's own
    // sentence; the others use the general text.
    if (why.reason != NoDayRate::Reason::NotHeld)
        return noRateText(why, language, DayStyle::People);
    const Currency *currency = findCurrencyByCode(why.code);
    return pick({"Il tasso di %1 (%2) del %3 non è ancora qui: \"Scarica\" porta l'intera storia "
                 "della BCE.",
                 "The rate of %1 (%2) on %3 is not held yet: \"Download\" brings the ECB's whole "
                 "history.",
                 "Le taux de %1 (%2) du %3 n'est pas encore là : \"Télécharger\" apporte tout "
                 "l'historique de la BCE.",
                 "El tipo de %1 (%2) del %3 aún no está aquí: \"Descargar\" trae toda la historia "
                 "del BCE."},
                language)
        .arg(currency ? QString(currency->name) : why.code, why.code, people(why.day));
}

QString unknownCurrencyLine(const QString &text, std::optional<Language> language) {
    return pick({"\"%1\" non è una delle valute.", "\"%1\" is not one of the currencies.",
                 "\"%1\" n'est pas l'une des devises.", "\"%1\" no es una de las monedas."},
                language)
        .arg(text.left(64));
}

} // namespace solvano
