// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "core/currencies/sources.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "platform/systemvalues.h"
#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Runs the start-up load against a settings file and a system locale that each case prepares, then
// checks what reaches the windows and what goes back to the file. The order matters throughout:
// values and locale are set first, start() performs the load, and only then are fields and stored
// values compared. The parameterised suites derive from this fixture and vary locale, number
// notation or saved address. Cases with a damaged value or file check how far the load gets and
// that the main window still appears.
class SettingsLoad : public FormsTest {
protected:
    // Holds a pair, its factor, the notation and the language, but no rate, date or address, so a
    // test adds just those it is about. A later store() of the same name replaces the value, as
    // the tests that need another "Locale" do.
    void saveConfiguration() {
        store("Valuta1", "German Marks");
        store("Valuta2", "Euro");
        store("Fattore", "1,955830");
        store("format", "comma");
        store("Locale", "1");
    }
};

TEST_F(SettingsLoad, FirstRunRecordsOnlyTheSystemLanguage) {
    start();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(stored("Locale"), "410");
    EXPECT_EQ(stored("Valuta1"), "");
    EXPECT_EQ(stored("format"), "");
    EXPECT_EQ(mainWindow->primaryLabel->text(), "Italian Liras");
    EXPECT_EQ(mainWindow->factorLabel->text(), "1936,27");
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), "1,16675");
    EXPECT_EQ(mainWindow->factorCaption->text(), "Fattore di cambio");
    EXPECT_TRUE(configWindow->italianButton->isChecked());
}

// The number is recorded in hexadecimal without its leading zeros, 00000407 as 407. There are no
// German captions, so the English design texts stay and the English button is the one checked.
TEST_F(SettingsLoad, FirstRunOnAGermanSystemKeepsTheDesignCaptions) {
    useSystemLocale("00000407");
    start();
    EXPECT_EQ(stored("Locale"), "407");
    EXPECT_EQ(mainWindow->factorCaption->text(), "Exchange rate");
    EXPECT_EQ(mainWindow->configureAction->text(), "&Configuration");
    EXPECT_TRUE(configWindow->englishButton->isChecked());
    EXPECT_EQ(mainWindow->factorLabel->accessibleDescription(), "The fixed euro conversion rate.");
}

struct LocaleCase {
    // Hexadecimal text, empty for no locale. The low ten bits are the primary language: 0810 and
    // 0410 both give 10, Italian, and 0C0C and 040C both give 0C, French.
    const char *locale;
    const char *stored;  // "Locale" after the first run
    const char *caption; // the main window's Label4
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failure would show the struct's raw bytes. The quotes keep the case with the
// empty locale visible.
void PrintTo(const LocaleCase &c, std::ostream *out) {
    *out << '"' << c.locale << '"';
}

class FirstRunLocale : public SettingsLoad, public ::testing::WithParamInterface<LocaleCase> {};

// The locale's primary language decides where its number is not one the
// language table maps; the first run's record waits for the first paint.
TEST_P(FirstRunLocale, FollowsThePrimaryLanguage) {
    const LocaleCase &c = GetParam();
    useSystemLocale(QString::fromLatin1(c.locale));
    start();
    // qWaitFor runs the event loop while it waits, which lets the paint happen; a plain sleep
    // would not. It ends as soon as the value is there, or fails after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !stored("Locale").isEmpty(); }, 5000));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(stored("Locale"), c.stored);
    EXPECT_EQ(mainWindow->factorCaption->text(), QString::fromUtf8(c.caption));
    // The language picks the captions only: the starting currency is the same for every locale.
    EXPECT_EQ(configWindow->primaryCombo->currentText(), "Italian Liras");
}

// The empty first argument leaves the suite without a prefix. With no name generator the cases are
// numbered, and PrintTo tells which locale a number means.
INSTANTIATE_TEST_SUITE_P(
    , FirstRunLocale,
    ::testing::Values(LocaleCase{"00000810", "410", "Fattore di cambio"}, // it_CH
                      LocaleCase{"00001009", "1", "Exchange Rates"},      // en_CA
                      LocaleCase{"0000040C", "2", "Facteur de change"},   // fr_FR
                      LocaleCase{"00000C0C", "2", "Facteur de change"},   // fr_CA
                      LocaleCase{"00000C0A", "3", "Valores de cambio"},   // es_ES
                      LocaleCase{"0000080A", "3", "Valores de cambio"},   // es_MX
                      LocaleCase{"00000403", "403", "Facteur de change"}, // ca_ES, as designed
                      LocaleCase{"00000407", "407", "Exchange rate"},     // de_DE, as designed
                      LocaleCase{"0000007F", "1", "Exchange Rates"},      // the C locale
                      LocaleCase{"", "1", "Exchange Rates"}));            // none

// The locale variables of the process as a case sets them, put back after it.
class LocaleEnvironment {
public:
    // LC_ALL outranks every other locale variable and LC_MESSAGES outranks LANG, so both are
    // removed: LANG then decides the language and LC_NUMERIC, where given, the numbers alone.
    LocaleEnvironment(const char *language, const char *numbers) {
        // All four are saved before the first is changed, so the destructor has the values from
        // before the case.
        for (const char *name : kNames)
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", language);
        if (*numbers)
            qputenv("LC_NUMERIC", numbers);
        else
            qunsetenv("LC_NUMERIC");
    }
    // A variable that was not set is removed again, not left behind as an empty one.
    ~LocaleEnvironment() {
        for (const Saved &each : saved_) {
            if (each.set)
                qputenv(each.name, each.value);
            else
                qunsetenv(each.name);
        }
    }
    // A copy would put the variables back a second time, possibly in the middle of another case.
    LocaleEnvironment(const LocaleEnvironment &) = delete;
    LocaleEnvironment &operator=(const LocaleEnvironment &) = delete;

private:
    static constexpr const char *kNames[] = {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"};
    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
};

struct NotationCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    const char *language; // LANG
    const char *numbers;  // LC_NUMERIC; empty for unset
    bool dot;
    const char *caption; // the main window's Label4
};

void PrintTo(const NotationCase &c, std::ostream *out) {
    *out << c.name;
}

// The value names the settings file holds.
QStringList storedNames() {
    // Reads the file itself, not through stored(), so that a value nobody expected shows up too. A
    // file that cannot be opened gives an empty list, which fails the comparison with "Locale".
    QFile file(solvano::registryFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    // MultilineOption lets ^ match at every line start. A line "Locale"="410" gives Locale; a key
    // line starts with a bracket and is passed over. Keys are not told apart, so one name under
    // two keys would be listed twice.
    const QRegularExpression value(QStringLiteral("^\"([^\"]+)\"="),
                                   QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(file.readAll());
    for (const QRegularExpressionMatch &match : value.globalMatch(text))
        names << match.captured(1);
    return names;
}

class FirstRunNotation : public SettingsLoad, public ::testing::WithParamInterface<NotationCase> {};

// A first run follows the decimal mark numbers are read with: on a dot
// system it starts in the dot notation, so its first Next, unchanged, reads
// the rates it shows. Only the language is written before that Next.
TEST_P(FirstRunNotation, TheFirstNextWorksUnchanged) {
    const NotationCase &c = GetParam();
    // Must come before the two calls below, which read the process's locale, and it lives to the
    // end of the test.
    const LocaleEnvironment environment(c.language, c.numbers);
    solvano::setSystemValues(
        {solvano::SystemValues::localeIdFromProcess(), QStringLiteral("800,600")});
    solvano::setRegionalSettings(solvano::RegionalSettings::fromSystem());
    const QString zero = c.dot ? "0.0" : "0,0";
    // Expected texts are written with a comma and turned for dot cases, 1936,27 into 1936.27. None
    // has a thousands mark, so replacing every comma is right. The date below has dots in both
    // notations and does not pass through here.
    auto local = [&c](QString text) { return c.dot ? text.replace(u',', u'.') : text; };

    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return !stored("Locale").isEmpty(); }, 5000));
    EXPECT_EQ(storedNames(), QStringList{"Locale"});
    EXPECT_EQ(configWindow->dotNotationBox->isChecked(), c.dot);
    EXPECT_EQ(mainWindow->amountEdit->text(), zero);
    EXPECT_EQ(mainWindow->resultEdit->text(), zero);
    EXPECT_EQ(mainWindow->factorLabel->text(), local("1936,27"));
    EXPECT_EQ(mainWindow->factorCaption->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(rateWindowFields(),
              QStringList({local("1,16675"), local("0,705455"), local("132,800"), local("2000,00"),
                           local("1,60778"), local("8,87140"), "05.01.1999"}));

    mainWindow->configureAction->trigger();
    configWindow->secondaryCombo->setCurrentText(QStringLiteral("USA Dollars"));
    configWindow->nextButton->click();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_FALSE(configWindow->isVisible());
    EXPECT_EQ(stored("format"), c.dot ? "dot" : "comma");
    EXPECT_EQ(stored("Valuta2"), "USA Dollars");
    EXPECT_EQ(stored("USD"), "") << "the start values stay unsaved";
    // Liras per dollar from the two start values: 1936,27 / 1,16675 = 1659,541461. The amount
    // below then gives 331908,1 / 1659,541461 = 199,9999, shown as 200,00.
    EXPECT_EQ(mainWindow->factorLabel->text(), local("1659,541461"));
    mainWindow->amountEdit->setText(local("331908,1"));
    EXPECT_EQ(mainWindow->resultEdit->text(), local("200,00"));
}

// The last two cases set language and numbers apart: the captions follow LANG while the notation
// follows LC_NUMERIC.
INSTANTIATE_TEST_SUITE_P(
    , FirstRunNotation,
    ::testing::Values(NotationCase{"en_US", "en_US.UTF-8", "", true, "Exchange Rates"},
                      NotationCase{"en_GB", "en_GB.UTF-8", "", true, "Exchange Rates"},
                      NotationCase{"de_CH", "de_CH.UTF-8", "", true, "Exchange rate"},
                      NotationCase{"it_IT", "it_IT.UTF-8", "", false, "Fattore di cambio"},
                      NotationCase{"fr_FR", "fr_FR.UTF-8", "", false, "Facteur de change"},
                      NotationCase{"es_ES", "es_ES.UTF-8", "", false, "Valores de cambio"},
                      NotationCase{"English_with_Italian_numbers", "en_US.UTF-8", "it_IT.UTF-8",
                                   false, "Exchange Rates"},
                      NotationCase{"Italian_with_Swiss_numbers", "it_IT.UTF-8", "it_CH.UTF-8", true,
                                   "Fattore di cambio"}),
    [](const ::testing::TestParamInfo<NotationCase> &info) {
        return std::string(info.param.name);
    });

// The first run records 809 as it is, although the model already works with language code 1. Only
// the configuration's Next writes the code in place of the system's number.
TEST_F(SettingsLoad, FirstRunOnAnEnglishSystemNormalisesTheCode) {
    useSystemLocale("00000809");
    start();
    EXPECT_EQ(stored("Locale"), "809");
    EXPECT_EQ(model->conversion().languageCode, 1);
    EXPECT_EQ(mainWindow->factorCaption->text(), "Exchange Rates");
    mainWindow->configureAction->trigger();
    configWindow->nextButton->click();
    EXPECT_EQ(stored("Locale"), "1");
}

TEST_F(SettingsLoad, RestoresASavedConfiguration) {
    saveConfiguration();
    store("USD", "1,2");
    // Once USD is saved, an empty rate is restored as an empty field instead of leaving the start
    // value there.
    store("BTP", "");
    store("CNO", "9,1");
    store("site", "http://127.0.0.1:9/quotes.txt");
    store("Date", "01.02.2003");
    store("Locale", "3");
    start();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(mainWindow->primaryLabel->text(), "German Marks");
    EXPECT_EQ(mainWindow->factorLabel->text(), "1,955830");
    EXPECT_EQ(configWindow->primaryCombo->currentText(), "German Marks");
    EXPECT_EQ(configWindow->secondaryCombo->currentText(), "Euro");
    EXPECT_FALSE(configWindow->dotNotationBox->isChecked());
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), "1,2");
    EXPECT_EQ(ratesWindow->rateEdits[1]->text(), "");
    EXPECT_EQ(ratesWindow->rateEdits[5]->text(), "9,1");
    EXPECT_EQ(ratesWindow->addressEdit->text(), "http://127.0.0.1:9/quotes.txt");
    EXPECT_EQ(ratesWindow->rateDateLabel->text(), "01.02.2003");
    EXPECT_EQ(mainWindow->factorCaption->text(), "Valores de cambio");
    EXPECT_TRUE(configWindow->spanishButton->isChecked());
}

// With no "USD" in the file the rate fields are not touched and keep their start values, and an
// empty "Date" leaves the start date.
TEST_F(SettingsLoad, RatesNeedAUsdValueAndEmptyTextsKeepTheFields) {
    saveConfiguration();
    store("Date", "");
    start();
    EXPECT_EQ(mainWindow->primaryLabel->text(), "German Marks");
    EXPECT_EQ(ratesWindow->rateEdits[0]->text(), "1,16675");
    EXPECT_EQ(ratesWindow->rateDateLabel->text(), "05.01.1999");
}

// Where no address was saved the ECB's replaces the design-time teletext
// page; a saved address stays, the teletext page included.
enum class SavedAddress { None, Empty, Teletext, Other };
// The same enum says what is saved and what is expected, but None differs: as saved it means no
// value is written, as expected it means the ECB's address.
struct AddressCase {
    const char *name;
    bool configured;
    SavedAddress saved;
    SavedAddress expected; // None: the ECB's
};

void PrintTo(const AddressCase &c, std::ostream *out) {
    *out << c.name;
}

class SettingsLoadAddress : public SettingsLoad, public ::testing::WithParamInterface<AddressCase> {
protected:
    static QString address(SavedAddress which) {
        switch (which) {
        case SavedAddress::None:
            return solvano::rateSources().ecb;
        case SavedAddress::Empty:
            return QStringLiteral("");
        case SavedAddress::Teletext:
            return solvano::rateSources().teletextAddress();
        // Leaves the switch for the return below it. Without a default label the compiler can warn
        // when an enumerator is added and not handled.
        case SavedAddress::Other:
            break;
        }
        return QStringLiteral("http://127.0.0.1:9/mine.txt");
    }
};

TEST_P(SettingsLoadAddress, TheEcbAddressReplacesOnlyTheDesignAddress) {
    const AddressCase &c = GetParam();
    if (c.configured)
        saveConfiguration();
    // None must skip the store: address(None) is the ECB's address, and saving it would make the
    // expected result true from the start.
    if (c.saved != SavedAddress::None)
        store("site", address(c.saved));
    start();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(ratesWindow->addressEdit->text(), address(c.expected));
}

// These names have spaces and commas, which test names may not, so they appear only through
// PrintTo. An empty saved address counts as none, and the last case shows that an address is
// restored without a saved pair.
INSTANTIATE_TEST_SUITE_P(
    , SettingsLoadAddress,
    ::testing::Values(
        AddressCase{"first run, nothing saved", false, SavedAddress::None, SavedAddress::None},
        AddressCase{"configured, no address", true, SavedAddress::None, SavedAddress::None},
        AddressCase{"configured, empty address", true, SavedAddress::Empty, SavedAddress::None},
        AddressCase{"saved teletext page", true, SavedAddress::Teletext, SavedAddress::Teletext},
        AddressCase{"saved other address", false, SavedAddress::Other, SavedAddress::Other}));

// Rates kept with the rates window's Next before any configuration Next are
// restored too; the first-run language detection still runs.
TEST_F(SettingsLoad, RatesAreRestoredWithoutASavedConfiguration) {
    store("USD", "1,25");
    store("BTP", "0,8");
    store("PCO", "4500");
    store("site", "http://127.0.0.1:9/quotes.txt");
    store("Date", "14.12.2026");
    useSystemLocale("00000003");
    start();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    // The fields are in the order USD, BTP, YEN, PCO, FSV, CNO, then the date. The three rates not
    // saved come up empty, not with their start values, because USD is there.
    EXPECT_EQ(rateWindowFields(), QStringList({"1,25", "0,8", "", "4500", "", "", "14.12.2026"}));
    EXPECT_EQ(ratesWindow->addressEdit->text(), "http://127.0.0.1:9/quotes.txt");
    EXPECT_EQ(mainWindow->primaryLabel->text(), "Italian Liras");
    EXPECT_EQ(mainWindow->factorLabel->text(), "1936,27");
    EXPECT_EQ(stored("Locale"), "3");
    EXPECT_EQ(stored("Valuta1"), "");
    EXPECT_EQ(mainWindow->factorCaption->text(), "Valores de cambio");
}

// The notation is applied on its own, with no currency pair saved.
TEST_F(SettingsLoad, DotFormatShowsDottedZeros) {
    store("format", "dot");
    start();
    EXPECT_TRUE(configWindow->dotNotationBox->isChecked());
    EXPECT_EQ(mainWindow->amountEdit->text(), "0.0");
    EXPECT_EQ(mainWindow->resultEdit->text(), "0.0");
}

// The main window's label is filled before "Locale" is read and the configuration's fields after
// it, so the error leaves the first restored and the second at its start value.
TEST_F(SettingsLoad, ASavedLocaleThatIsNotANumberStopsTheLoad) {
    saveConfiguration();
    store("Locale", "abc");
    start();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], "'abc' is not a valid integer value");
    EXPECT_EQ(mainWindow->primaryLabel->text(), "German Marks");
    EXPECT_EQ(configWindow->primaryCombo->currentText(), "Italian Liras"); // the load stopped
    EXPECT_TRUE(mainWindow->isVisible());
}

TEST_F(SettingsLoad, AFileThatDoesNotParseIsReportedAndKept) {
    const QString path = solvano::registryFilePath();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray garbage = "Windows Registry Editor Version 5.00\r\n\r\nthis is not a key\r\n";
    file.write(garbage);
    // Closing writes the buffered bytes out before start() reads the file.
    file.close();

    start();
    ASSERT_EQ(errors_.size(), 1) << "one box, not a second one for the language";
    EXPECT_TRUE(errors_[0].contains(path)) << errors_[0].toStdString();
    EXPECT_TRUE(errors_[0].contains("line 3")) << errors_[0].toStdString();
    EXPECT_TRUE(mainWindow->isVisible());
    // Opened without the Text flag, so the line ends are compared too. The first run's language
    // record must not have replaced the contents.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

} // namespace
