// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/overtimetexts.h"

#include <array>

namespace solvano {
namespace {

using Texts = std::array<const char *, 4>; // by Language

// Picks one of a row's four strings by the value of the language, so each row must list them in
// the order of Language. With no language selected, it takes the English one.
QString pick(const Texts &texts, std::optional<Language> language) {
    return QString::fromUtf8(texts[static_cast<std::size_t>(language.value_or(Language::English))]);
}

// By OverTimeText.
const Texts kTexts[] = {
    {"Tassi nel tempo", "Rates over time", "Historique des taux", "Historial de tipos"},
    {"&Da:", "&From:", "&De :", "&De:"},
    {"&A:", "&To:", "&Vers :", "&A:"},
    {"&Importo:", "&Amount:", "&Montant :", "&Importe:"},
    {"&Giorno:", "&Day:", "&Jour :", "&Fecha:"},
    {"&Risultato:", "&Result:", "&Résultat :", "&Resultado:"},
    {"&Periodo:", "Ra&nge:", "&Période :", "&Periodo:"},
    {"&Copia", "&Copy", "&Copier", "&Copiar"},
    {"Salva come CS&V...", "&Save as CSV...", "Enregistrer en C&SV...", "&Guardar como CSV..."},
    {"&Scarica", "Do&wnload", "&Télécharger", "De&scargar"},
    {"Annu&lla", "Cance&l", "Annu&ler", "Cance&lar"},
    {"La storia della BCE dal 1999 non è ancora qui (circa 630 KB da scaricare).",
     "The ECB's history since 1999 is not held yet (about 630 KB to download).",
     "L'historique de la BCE depuis 1999 n'est pas encore là (environ 630 Ko à télécharger).",
     "La historia del BCE desde 1999 aún no está aquí (unos 630 KB que descargar)."},
    {"Nessun giorno ancora qui.", "No day held yet.", "Aucun jour encore là.",
     "Ningún día aquí todavía."},
    {"Lettura della storia...", "Reading the history...", "Lecture de l'historique...",
     "Leyendo la historia..."},
    {"Scaricati %1 KB", "%1 KB downloaded", "%1 Ko téléchargés", "%1 KB descargados"},
    {"Importati %1 giorni su %2", "%1 of %2 days imported", "%1 jours importés sur %2",
     "%1 de %2 días importados"},
    {"Importati %1 giorni, dal %2 al %3.", "Imported %1 days, from %2 to %3.",
     "%1 jours importés, du %2 au %3.", "%1 días importados, del %2 al %3."},
    {"La storia da %1 non è stata importata: %2. Ciò che c'era resta.",
     "The history from %1 was not brought in: %2. What was held is kept.",
     "L'historique venant de %1 n'a pas été importé : %2. Ce qui était là est gardé.",
     "La historia desde %1 no se ha importado: %2. Lo que había se conserva."},
    {"Annullato: nulla è cambiato.", "Cancelled: nothing was changed.", "Annulé : rien n'a changé.",
     "Cancelado: nada ha cambiado."},
    {"Grafico: %1 per %2", "Chart: %1 per %2", "Graphique : %1 pour %2", "Gráfico: %1 por %2"},
    {"Salva come CSV", "Save as CSV", "Enregistrer en CSV", "Guardar como CSV"},
    {"File CSV (*.csv)", "CSV files (*.csv)", "Fichiers CSV (*.csv)", "Archivos CSV (*.csv)"},
    {"\"%1\" non è un giorno: scrivilo come 23.03.2013 o 2013-03-23.",
     "\"%1\" is not a day: type it as 23.03.2013 or 2013-03-23.",
     "« %1 » n'est pas un jour : tapez-le comme 23.03.2013 ou 2013-03-23.",
     "«%1» no es un día: escríbalo como 23.03.2013 o 2013-03-23."},
};
// NotADay must stay the last enumerator: its value is 22, and 22 + 1 matches the 23 rows. If
// another is added after it, this line must name the new last one. The check covers the number of
// rows, not their order, so two swapped rows would still compile and show each other's text.
static_assert(std::size(kTexts) == std::size_t(OverTimeText::NotADay) + 1);

} // namespace

// Returns the text as it stands in the table, with the '&' of a caption and the %1, %2, %3 markers
// still in it. The caller fills the markers, in the meaning given beside each enumerator: for
// ImportDone the number of days, then the first and the last day.
QString overTimeText(OverTimeText text, std::optional<Language> language) {
    return pick(kTexts[static_cast<std::size_t>(text)], language);
}

QString rangeName(SeriesRange range, std::optional<Language> language) {
    // The rows follow the order of SeriesRange. No assertion ties the two together here, so a
    // range added to the enumeration needs its row at the same position.
    static const Texts names[] = {
        {"1 mese", "1 month", "1 mois", "1 mes"},
        {"3 mesi", "3 months", "3 mois", "3 meses"},
        {"1 anno", "1 year", "1 an", "1 año"},
        {"5 anni", "5 years", "5 ans", "5 años"},
        {"tutto dal 1999", "all since 1999", "tout depuis 1999", "todo desde 1999"},
    };
    // The value of the range is used as the index without a check, so it must be one of the five
    // that have a row.
    return pick(names[static_cast<std::size_t>(range)], language);
}

} // namespace solvano
