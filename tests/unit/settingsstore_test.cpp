// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/sources.h"
#include "core/settings/model.h"
#include "core/settings/rateorigin.h"
#include "core/settings/settingsstore.h"
#include "platform/errors.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "support/qt_printers.h"
#include "support/setup_values.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace solvano;
using test::readSetupValue;
using test::writeSetupValue;

namespace {

const char *const kAllNames[] = {"Valuta1", "Valuta2", "Fattore", "format", "Locale", "USD", "BTP",
                                 "YEN",     "PCO",     "FSV",     "CNO",    "site",   "Date"};

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        setRegistryFilePath(folder_.filePath(QStringLiteral("registry.reg")));
        setRegionalSettings({QLatin1Char(','), QStringLiteral("dd/MM/yyyy"), QLatin1Char('.')});
    }
    void TearDown() override {
        setRegistryFilePath(QString());
        setRegionalSettings(RegionalSettings::fromSystem());
    }

    // Every value of the key, "-" for an absent one.
    static QStringList allValues() {
        QStringList values;
        for (const char *name : kAllNames) {
            const QString value = readSetupValue(QString::fromLatin1(name));
            values << (value.isEmpty() ? QStringLiteral("-") : value);
        }
        return values;
    }

    QTemporaryDir folder_;
    SettingsStore store_;
};

// An empty value counts as absent; the six rates come only with "USD".
TEST_F(SettingsStoreTest, TheLoadReadsByItsRules) {
    struct Case {
        const char *name;
        QList<QPair<const char *, const char *>> saved;
        bool rates;
        bool choice;
        const char *address; // nullptr: none
    };
    const Case cases[] = {
        {"nothing saved", {}, false, false, nullptr},
        {"rates without a dollar", {{"BTP", "0,8"}, {"USD", ""}}, false, false, nullptr},
        {"rates with a dollar", {{"USD", "1,2"}, {"site", "http://x/"}}, true, false, "http://x/"},
        {"a choice", {{"Valuta1", "Euro"}, {"site", ""}}, false, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(registryFilePath());
        for (const auto &[name, value] : c.saved)
            ASSERT_EQ(writeSetupValue(name, value), "");
        const StoredSettings stored = store_.load();
        EXPECT_EQ(stored.rates.hasFields(), c.rates);
        if (stored.rates.hasFields()) {
            EXPECT_EQ(stored.rates.text("GBP"), "");
        }
        EXPECT_EQ(stored.choice.has_value(), c.choice);
        EXPECT_EQ(stored.address.has_value(), c.address != nullptr);
        if (c.address) {
            EXPECT_EQ(*stored.address, c.address);
        }
        EXPECT_EQ(stored.rates.fieldsDay(), "");
        EXPECT_TRUE(stored.problem.isEmpty());
    }
}

// Each user action writes its own values, all in one save, and no other.
TEST_F(SettingsStoreTest, EachSaveWritesItsValuesOnly) {
    ASSERT_EQ(writeSetupValue("Locale", "410"), "");
    Conversion conversion;
    conversion.primary = QStringLiteral("Euro");
    conversion.secondary = QStringLiteral("USA Dollars");
    conversion.factor = QStringLiteral("0,857082");
    conversion.dotNotation = true;
    store_.saveConfiguration(conversion, RateBook{});
    // The factor is computed under the settings' lock from the file's rates.
    EXPECT_EQ(allValues(), QStringList({"Euro", "USA Dollars", "0,857081637", "dot", "1", "-", "-",
                                        "-", "-", "-", "-", "-", "-"}));

    Rates rates;
    rates.address = QStringLiteral("http://127.0.0.1:9/q.txt");
    rates.book.setFieldText("COP", QString());
    store_.saveRates(rates);
    EXPECT_EQ(allValues().mid(5),
              QStringList({"1,16675", "0,705455", "132,800", "-", "1,60778", "8,87140",
                           "http://127.0.0.1:9/q.txt", "05.01.1999"}));

    // The refresh writes only beside its own address, and the factor of the
    // file's pair from the rates it leaves there.
    DocumentRates document;
    document.rates = {{QStringLiteral("USD"), "1,1734"}, {QStringLiteral("NOK"), "11,8125"}};
    document.day = QStringLiteral("15.12.2026");
    EXPECT_FALSE(store_.saveRefresh(document, QStringLiteral("http://127.0.0.1:9/e.xml")).written);
    ASSERT_EQ(writeSetupValue("site", "http://127.0.0.1:9/e.xml"), "");
    const RefreshSave saved =
        store_.saveRefresh(document, QStringLiteral("http://127.0.0.1:9/e.xml"));
    EXPECT_TRUE(saved.written);
    EXPECT_TRUE(saved.changedElsewhere); // the address was written by hand
    EXPECT_EQ(saved.factor, QStringLiteral("0,8522243054"));
    EXPECT_EQ(allValues(), QStringList({"Euro", "USA Dollars", "0,8522243054", "dot", "1", "1,1734",
                                        "0,705455", "132,800", "-", "1,60778", "11,8125",
                                        "http://127.0.0.1:9/e.xml", "15.12.2026"}));
    // Not a newer day: nothing is written, and the file is as last saved.
    const RefreshSave again =
        store_.saveRefresh(document, QStringLiteral("http://127.0.0.1:9/e.xml"));
    EXPECT_FALSE(again.written);
    EXPECT_FALSE(again.changedElsewhere);
    EXPECT_EQ(readSetupValue("Fattore"), "0,8522243054");
}

// The load creates nothing, so that nothing at start waits for the
// settings' lock; every save creates the key it needs.
// The design's seventeen are kept by name; the others by ISO code, which
// reads the same in every language. Names kept so far still read.
TEST_F(SettingsStoreTest, APairIsKeptByNameOrByCode) {
    struct Case {
        const char *primary;
        const char *secondary;
        const char *saved1; // "Valuta1" and "Valuta2" as written
        const char *saved2;
    };
    const Case cases[] = {
        {"Italian Liras", "Euro", "Italian Liras", "Euro"},
        {"Greek Drachmas", "USA Dollars", "GRD", "USA Dollars"},
        {"Norvegian Crowns", "Maltese Liras", "Norvegian Crowns", "MTL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.primary);
        Conversion conversion;
        conversion.primary = QString::fromLatin1(c.primary);
        conversion.secondary = QString::fromLatin1(c.secondary);
        store_.saveConfiguration(conversion, RateBook{});
        EXPECT_EQ(readSetupValue("Valuta1"), QString::fromLatin1(c.saved1));
        EXPECT_EQ(readSetupValue("Valuta2"), QString::fromLatin1(c.saved2));
        const StoredSettings loaded = store_.load();
        ASSERT_TRUE(loaded.choice);
        EXPECT_EQ(loaded.choice->primary, conversion.primary);
        EXPECT_EQ(loaded.choice->secondary, conversion.secondary);
    }
    ASSERT_EQ(writeSetupValue("Valuta1", "Swedish Crowns"), "");
    ASSERT_EQ(writeSetupValue("Valuta2", "Brazilian Reals"), "");
    const StoredSettings earlier = store_.load();
    ASSERT_TRUE(earlier.choice);
    EXPECT_EQ(earlier.choice->primary, "Swedish Crowns");
    EXPECT_EQ(earlier.choice->secondary, "Brazilian Reals");
}

TEST_F(SettingsStoreTest, OnlySavesCreateTheKey) {
    const StoredSettings stored = store_.load();
    EXPECT_FALSE(stored.choice.has_value());
    EXPECT_FALSE(QFile::exists(registryFilePath()));
    store_.saveConfiguration(Conversion{}, RateBook{});
    EXPECT_EQ(readSetupValue("Valuta1"), "Italian Liras");
}

// What the program shows of the file is cut to a label's length; an address
// keeps its length, and a cut day is no day.
TEST_F(SettingsStoreTest, RestoredTextsAreBounded) {
    const QString longText(100000, QLatin1Char('9'));
    const QString longAddress = "http://127.0.0.1:9/" + QString(1500, QLatin1Char('a'));
    for (const char *name : {"Valuta1", "Valuta2", "Fattore", "USD", "Date"})
        ASSERT_EQ(writeSetupValue(name, longText), "");
    ASSERT_EQ(writeSetupValue("site", longAddress), "");
    const StoredSettings stored = store_.load();
    ASSERT_TRUE(stored.choice && stored.rates.hasFields());
    for (const QString &text : {stored.choice->primary, stored.choice->factor,
                                stored.rates.text("USD"), stored.rates.fieldsDay()}) {
        EXPECT_EQ(text.size(), 64);
        EXPECT_TRUE(text.endsWith(QChar(0x2026)));
    }
    EXPECT_EQ(stored.address, longAddress);
}

// The ECB's other rates are saved one value each, with a dot and their own
// day whatever the notation; a value that is no plausible rate of a real day
// up to today is no rate.
TEST_F(SettingsStoreTest, EcbRatesKeepTheirDays) {
    Rates rates;
    rates.address = QStringLiteral("a");
    rates.book.setOtherRate("SEK", "10.9455", QDate(2026, 12, 15));
    rates.book.setOtherRate("PLN", "4.2173", QDate(2026, 12, 1));
    store_.saveRates(rates);
    EXPECT_EQ(readSetupValue("ECB.SEK"), "10.9455 2026-12-15");
    DocumentRates document;
    document.rates = {{"SEK", "10.95"}};
    document.day = QStringLiteral("16.12.2026");
    store_.saveRefresh(document, QStringLiteral("a"));
    EXPECT_EQ(readSetupValue("ECB.SEK"), "10.95 2026-12-16");

    const struct {
        const char *value;
        bool kept;
    } values[] = {
        {"4.2173 2026-12-01", true},
        {"4,2173 2026-12-01", false},
        {"4.2173", false},
        {"0 2026-12-01", false},
        {"4.2173 2026-13-01", false},
        {"4.2173 2099-01-01", false},
        {"1e3 2026-12-01", false},
        {"4.2173  2026-12-01", false},
        // A rate no document can bring: longer than 16 characters.
        {"4.21730000000000 2026-12-01", true},
        {"4.217300000000000 2026-12-01", false},
        {"4.2173000000000000000000000000000000000000000001 2026-12-01", false},
    };
    for (const auto &v : values) {
        SCOPED_TRACE(v.value);
        ASSERT_EQ(writeSetupValue("ECB.PLN", v.value), "");
        // A fixed-rate currency is never read from the file.
        ASSERT_EQ(writeSetupValue("ECB.BGN", "1.9558 2026-12-01"), "");
        const StoredSettings stored = store_.load();
        EXPECT_EQ(stored.rates.contains("PLN"), v.kept);
        EXPECT_EQ(stored.rates.rate("SEK"), (BookRate{"10.95", QDate(2026, 12, 16)}));
        EXPECT_FALSE(stored.rates.contains("BGN"));
    }
}

// The tip speaks of the rates behind the factor, never of the rates shown,
// and of each currency of the pair.
TEST(RateOrigin, FollowsTheFactorsBasis) {
    RateSources sources = RateSources::defaults();
    sources.ecb = QStringLiteral("https://ecb.example/daily.xml");
    const QDateTime now(QDate(2026, 12, 15), QTime(18, 0));
    // The rates the factor came from: the six's day as the case says.
    // Rates of the day, not the program's start values.
    auto bookOfDay = [](const char *day) {
        RateBook book;
        book.setFieldsDay(QString::fromLatin1(day));
        for (const Currency *currency : fieldCurrencies())
            book.setFieldText(QString(currency->code), QString(currency->field.startText));
        book.setOtherRate("SEK", "10.9455", QDate(2026, 12, 15));
        book.setOtherRate("PLN", "4.2173", QDate(2026, 12, 1));
        return book;
    };
    struct Case {
        const char *primary;
        const char *secondary;
        FactorBasis::Kind kind;
        const char *day;
        const char *address;
        bool typed;
        const char *tip;
    };
    const char *const ecbAddress = "https://ecb.example/daily.xml";
    const Case cases[] = {
        {"Italian Liras", "Euro", FactorBasis::Kind::Fixed, "", "", false,
         "The fixed euro conversion rate."},
        {"Euro", "USA Dollars", FactorBasis::Kind::Unknown, "", "", false,
         "Where the exchange rate factor came from is not known."},
        {"Euro", "USA Dollars", FactorBasis::Kind::Rates, "15.12.2026", ecbAddress, false,
         "USA Dollars: the ECB's euro reference rate of 15.12.2026."},
        {"USA Dollars", "USA Dollars", FactorBasis::Kind::Rates, "14.12.2026", ecbAddress, false,
         "USA Dollars: rate of 14.12.2026, not yet brought up to date with the ECB's latest "
         "reference rate."},
        {"UK Pounds", "Italian Liras", FactorBasis::Kind::Rates, "15.12.2026", ecbAddress, true,
         "UK Pounds: rate of 15.12.2026, typed or from another address.\n"
         "Italian Liras: the fixed euro conversion rate."},
        {"Euro", "Swiss Francs", FactorBasis::Kind::Rates, "15.12.2026", "http://x/", false,
         "Swiss Francs: rate of 15.12.2026, typed or from another address."},
        // The ECB publishes no peso.
        {"Colombian Pesos", "Euro", FactorBasis::Kind::Rates, "15.12.2026", ecbAddress, false,
         "Colombian Pesos: your own rate, of a day that is not known."},
        // The ECB's other currencies have a day each, whatever the address.
        {"Swedish Crowns", "Polish Zlotys", FactorBasis::Kind::Rates, "15.12.2026", "http://x/",
         true,
         "Swedish kronor: the ECB's euro reference rate of 15.12.2026.\n"
         "Polish zlotys: rate of 01.12.2026, not yet brought up to date with the ECB's latest "
         "reference rate."},
        {"Czech Crowns", "Greek Drachmas", FactorBasis::Kind::Rates, "15.12.2026", ecbAddress,
         false, "Czech korunas: no rate yet.\nGreek drachmas: the fixed euro conversion rate."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.primary) + " / " + c.secondary);
        Model model;
        Conversion conversion;
        conversion.primary = c.primary;
        conversion.secondary = c.secondary;
        conversion.basis = {c.kind, bookOfDay(c.day), c.address, c.typed};
        model.setConversion(conversion);
        // What the rates window shows does not count.
        Rates shown;
        shown.book.setFieldsDay(QStringLiteral("15.12.2026"));
        shown.address = sources.ecb;
        model.setRates(shown);
        EXPECT_EQ(rateOriginText(rateOriginOf(model, now, sources), std::nullopt), c.tip);
    }
}

// A typed rate marks the rates as typed and counts as a change; the same
// text again, a document that brought nothing, or a typed address, changes
// nothing.
TEST(Model, RatesChangesAreCounted) {
    Model model;
    const quint64 start = model.ratesRevision();
    model.setRateText(QStringLiteral("USD"), model.rates().book.text("USD"));
    model.applyDocument({});
    EXPECT_EQ(model.ratesRevision(), start);
    model.setRateText(QStringLiteral("USD"), QStringLiteral("1,2"));
    EXPECT_EQ(model.rates().origin, Rates::Origin::Typed);
    EXPECT_EQ(model.ratesRevision(), start + 1);
    DocumentRates document;
    document.sink().setRate(QStringLiteral("JPY"), QStringLiteral("182,41"));
    document.sink().setDate(QStringLiteral("15.12.2026"));
    model.applyDocument(document);
    EXPECT_EQ(model.rates().origin, Rates::Origin::Document);
    EXPECT_EQ(model.rates().book.text("USD"), "1,2");
    EXPECT_EQ(model.rates().book.text("JPY"), "182,41");
    EXPECT_EQ(model.rates().book.fieldsDay(), "15.12.2026");
    EXPECT_EQ(model.ratesRevision(), start + 2);
    // The address shown is no rate: typing it changes the shown rates, not
    // their count, so a running refresh's rates still count.
    QSignalSpy changed(&model, &Model::ratesChanged);
    model.setAddress(QStringLiteral("http://127.0.0.1:9/quotes.txt"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.ratesRevision(), start + 2);
}

} // namespace
