// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/language.h"

#include "core/currencies/currencynames.h"

namespace solvano {

// Blanks inside and at the end of a caption are part of it.
const std::vector<CaptionRow> &captionTable() {
    static const std::vector<CaptionRow> table{
        // clang-format off
        {"Form1", "MainMenu",       {"&Configura", "&Configure", "&Configuraçion", "&Configurar"}},
        {"Form1", "OverTime1",      {"Tassi nel tem&po", "Rates &over time", "&Historique", "&Historial"}},
        {"Form1", "Opzioni1",       {"&Aiuto", "&Help", "&Aide", "&Ayuda"}},
        {"Form1", "Esci",           {"&Esci", "&Quit", "&Quitter", "&Salir"}},
        {"Form1", "AOT",            {"&Sempre in primo piano", "&Always On Top ", "&Toujours en avant ", "&Siempre en primero plano"}},
        {"Form1", "N1",             {"&Accesso rapido", "&Speedy Access", "&Accés rapide", "&Acceso rapido"}},
        {"Form1", "Configuration2", {"&Configurazione", "&Configure", "&Configuraçion", "&Configurar"}},
        {"Form1", "OverTime2",      {"Tassi nel tem&po", "Rates &over time", "&Historique", "&Historial"}},
        {"Form1", "Configuration1", {"&Aiuto", "&Help", "&Aide", "&Ayuda"}},
        {"Form1", "Quit2",          {"&Esci", "&Quit", "&Quitter", "&Salir"}},
        {"Form1", "Label4",         {"Fattore di cambio", "Exchange Rates", "Facteur de change", "Valores de cambio"}},
        {"Form2", "Label1",         {"Configurazione", "Configuration", "Configuraçion", "Configuraciòn"}},
        {"Form2", "Label2",         {"Lingua", "Language", "Langue", "Lengua"}},
        {"Form2", "RadioButton1",   {"Italiano", "Italian", "Italien", "Italiano"}},
        {"Form2", "RadioButton2",   {"Inglese", "English", "Anglais", "Inglès"}},
        {"Form2", "RadioButton3",   {"Francese", "French", "Français", "Francés"}},
        {"Form2", "RadioButton4",   {"Spagnolo", "Spanish", "Espagnol", "Española"}},
        {"Form2", "Label3",         {"Valuta primaria", "Main currency", "Valeur principal", "Moneda primaria"}},
        {"Form2", "Label4",         {"Valuta secondaria", "Secundary Currency", "Valeur secondaire", "Moneda secundaria"}},
        {"Form2", "Label5",         {"Separatore decimali con il punto ?", "Decimal notation with a dot ?", "Separateur decimal avec un point ?", "Separador decimal con un punto ?"}},
        {"Form2", "CheckBox1",      {"Si", "Yes", "Oui", "Si"}},
        {"Form2", "Button1",        {"Annulla", "Cancel", "Annuler", "Cancelar"}},
        {"Form2", "Button2",        {"Avanti  >", "Next  >", "Avant  >", "Adelante >"}},
        {"Form2", "BitBtn1",        {"Avanzate...", "Advanced...", "Autres...", "Advanzadas..."}},
        {"Form4", "Label7",         {"Tassi di Cambio", "Exchange Rates", "Facteur de change", "Valores de Cambio"}},
        {"Form4", "Label8",         {"Aggiorna via Internet", "Internet update", "Ajourner avec Internet", "Actualizar con Internet"}},
        {"Form4", "Label9",         {"Ultimo aggiornamento:", "Last update:", "Derniere mise a jour:", "Ultima actualización:"}},
        {"Form4", "RadioButton1",   {"Accesso veloce", "Speedy access", "Accés rapide", "Acceso rapido"}},
        {"Form4", "Button2",        {"Avanti >", "Next >", "Avant >", "Adelante >"}},
        {"Form4", "Label1",         {"Euro - Dollaro", "Euro - Dollar", "Euro - Dollar", "Euro - Dollar"}},
        {"Form4", "Label2",         {"Euro - Sterlina", "Euro - Pound", nullptr, nullptr}},
        {"Form4", "Label3",         {"Euro - Yen", "Euro - Yen", nullptr, nullptr}},
        {"Form4", "Label4",         {"Euro - Peso Colombiano", "Euro - Colombian Peso", nullptr, nullptr}},
        {"Form4", "Label5",         {"Euro - Franco Svizzero", "Euro - Swiss Franc", nullptr, nullptr}},
        {"Form4", "Label6",         {"Euro - Corona Norvegese", "Euro - Norvegian Crown", nullptr, nullptr}},
        // clang-format on
    };
    return table;
}

QString caption(const CaptionRow &row, Language language) {
    const char *text = row.captions[static_cast<std::size_t>(language)];
    return text ? QString::fromUtf8(text) : QString();
}

// Each test sees the code as the previous step left it, so a system locale
// number (409, 809, 403) lands on the language it stands for.
int languageCodeOf(Language language) {
    switch (language) {
    case Language::Italian:
        return LanguageCode::Italian;
    case Language::English:
        return LanguageCode::English;
    case Language::French:
        return LanguageCode::French;
    case Language::Spanish:
        break;
    }
    return LanguageCode::Spanish;
}

std::optional<Language> selectLanguage(int &code) {
    if (code == LanguageCode::Italian)
        return Language::Italian;
    if (code == 409 || code == 809)
        code = LanguageCode::English;
    if (code == LanguageCode::English)
        return Language::English;
    if (code == 403)
        code = LanguageCode::French;
    if (code == LanguageCode::French)
        return Language::French;
    if (code == LanguageCode::Spanish)
        return Language::Spanish;
    return std::nullopt;
}

std::optional<Language> languageOfCode(int code) {
    return selectLanguage(code);
}

namespace {

struct OriginTexts {
    const char *fixedRate;
    const char *unknown;
    // %1: the currency's name, %2: the day
    const char *fixed;
    const char *ecb;
    const char *ecbBehind;
    const char *other;
    const char *ownRate;
    const char *noRate;
    const char *startValue;
    const char *failed;     // %1: when, %2: why
    const char *daysFailed; // %1: when, %2: why
};

// By Language.
constexpr OriginTexts kOriginTexts[] = {
    {"Tasso di conversione fisso dell'euro.",
     "Non si sa da quali tassi venga il fattore di cambio.",
     "%1: tasso di conversione fisso dell'euro.", "%1: tasso di riferimento della BCE del %2.",
     "%1: tasso del %2, non ancora aggiornato all'ultimo tasso di riferimento della BCE.",
     "%1: tasso del %2, inserito a mano o da un altro indirizzo.",
     "%1: tasso proprio, di un giorno non noto.", "%1: ancora nessun tasso.",
     "%1: valore iniziale, non ancora aggiornato.",
     "L'aggiornamento automatico del %1 non è riuscito: %2",
     "I giorni passati non sono stati aggiornati il %1: %2"},
    {"The fixed euro conversion rate.", "Where the exchange rate factor came from is not known.",
     "%1: the fixed euro conversion rate.", "%1: the ECB's euro reference rate of %2.",
     "%1: rate of %2, not yet brought up to date with the ECB's latest reference rate.",
     "%1: rate of %2, typed or from another address.",
     "%1: your own rate, of a day that is not known.", "%1: no rate yet.",
     "%1: start value, not yet updated.", "The automatic update of %1 failed: %2",
     "The past days were not brought up to date on %1: %2"},
    {"Taux de conversion fixe de l'euro.", "L'origine du facteur de change n'est pas connue.",
     "%1 : taux de conversion fixe de l'euro.", "%1 : taux de référence de la BCE du %2.",
     "%1 : taux du %2, pas encore mis à jour avec le dernier taux de référence de la BCE.",
     "%1 : taux du %2, saisi ou d'une autre adresse.", "%1 : votre propre taux, d'un jour inconnu.",
     "%1 : pas encore de taux.", "%1 : valeur de départ, pas encore mise à jour.",
     "La mise à jour automatique du %1 a échoué : %2",
     "Les jours passés n'ont pas été mis à jour le %1 : %2"},
    {"Tipo de conversión fijo del euro.", "No se sabe de dónde viene el valor de cambio.",
     "%1: tipo de conversión fijo del euro.", "%1: tipo de referencia del BCE del %2.",
     "%1: tipo del %2, aún sin actualizar con el último tipo de referencia del BCE.",
     "%1: tipo del %2, introducido a mano o de otra dirección.",
     "%1: tipo propio, de un día desconocido.", "%1: todavía sin tipo.",
     "%1: valor inicial, aún sin actualizar.", "La actualización automática del %1 ha fallado: %2",
     "Los días pasados no se han actualizado el %1: %2"},
};
static_assert(std::size(kOriginTexts) == std::size(kLanguages));

const char *currencyText(const OriginTexts &texts, RateOrigin::CurrencyOrigin::Kind kind) {
    using Kind = RateOrigin::CurrencyOrigin::Kind;
    switch (kind) {
    case Kind::Fixed:
        return texts.fixed;
    case Kind::Ecb:
        return texts.ecb;
    case Kind::EcbBehind:
        return texts.ecbBehind;
    case Kind::Other:
        return texts.other;
    case Kind::OwnRate:
        return texts.ownRate;
    case Kind::StartValue:
        return texts.startValue;
    case Kind::NoRate:
        break;
    }
    return texts.noRate;
}

bool hasDay(RateOrigin::CurrencyOrigin::Kind kind) {
    using Kind = RateOrigin::CurrencyOrigin::Kind;
    return kind == Kind::Ecb || kind == Kind::EcbBehind || kind == Kind::Other;
}

} // namespace

QString missingRateText(const QString &name, const QString &code,
                        std::optional<Language> language) {
    // By Language; %1: the name, %2: the code.
    constexpr const char *kTexts[] = {
        "Non c'è ancora un tasso di cambio per %1 (%2). Il suo tasso viene dalla BCE: premere Ok "
        "nella finestra dei tassi (Avanzate...) con l'indirizzo della BCE, o attendere "
        "l'aggiornamento automatico.",
        "There is no exchange rate for %1 (%2) yet. Its rate comes from the ECB: press Ok in the "
        "rates window (Advanced...) with the ECB's address, or wait for the automatic update.",
        "Il n'y a pas encore de taux de change pour %1 (%2). Son taux vient de la BCE : appuyez "
        "sur Ok dans la fenêtre des taux (Autres...) avec l'adresse de la BCE, ou attendez la "
        "mise à jour automatique.",
        "Todavía no hay tipo de cambio para %1 (%2). Su tipo viene del BCE: pulse Ok en la "
        "ventana de los tipos (Advanzadas...) con la dirección del BCE, o espere la "
        "actualización automática.",
    };
    static_assert(std::size(kTexts) == std::size(kLanguages));
    return QString::fromUtf8(kTexts[static_cast<std::size_t>(language.value_or(Language::English))])
        .arg(shownCurrencyName(name, language), code);
}

// One line for each currency of the pair.
QString rateOriginText(const RateOrigin &origin, std::optional<Language> language) {
    const OriginTexts &texts =
        kOriginTexts[static_cast<std::size_t>(language.value_or(Language::English))];
    QStringList lines;
    switch (origin.kind) {
    case RateOrigin::Kind::FixedRate:
        lines << QString::fromUtf8(texts.fixedRate);
        break;
    case RateOrigin::Kind::Unknown:
        lines << QString::fromUtf8(texts.unknown);
        break;
    case RateOrigin::Kind::PerCurrency:
        for (const RateOrigin::CurrencyOrigin &currency : origin.currencies) {
            const QString text = QString::fromUtf8(currencyText(texts, currency.kind));
            const QString name = shownCurrencyName(currency.name, language);
            lines << (hasDay(currency.kind) ? text.arg(name, currency.day) : text.arg(name));
        }
        break;
    }
    if (!origin.failureTime.isEmpty())
        lines << QString::fromUtf8(texts.failed).arg(origin.failureTime, origin.failureReason);
    if (!origin.daysFailureTime.isEmpty())
        lines << QString::fromUtf8(texts.daysFailed)
                     .arg(origin.daysFailureTime, origin.daysFailureReason);
    return lines.join(QLatin1Char('\n'));
}

} // namespace solvano
