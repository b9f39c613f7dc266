// SPDX-License-Identifier: GPL-3.0-or-later
// The ECB's currencies without a field, from a document through the reader
// into the model, the settings file and back.
#include "core/documents/linestore.h"
#include "core/settings/model.h"
#include "core/settings/settingsstore.h"
#include "core/updates/ratedocument.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "support/qt_printers.h"
#include "support/setup_values.h"
#include "support/test_data.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace solvano {

void PrintTo(const BookRate &rate, std::ostream *out) {
    *out << rate.text.toStdString() << " of " << rate.day.toString(Qt::ISODate).toStdString();
}

namespace {

class EcbCurrencies : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        setRegistryFilePath(folder_.filePath(QStringLiteral("registry.reg")));
        setRegionalSettings({QLatin1Char(','), QStringLiteral("dd/MM/yyyy"), QLatin1Char('.')});
    }
    void TearDown() override {
        setRegistryFilePath(QString());
        setRegionalSettings({});
    }

    static DocumentRates read(const char *file) {
        LineStore lines;
        lines.append(test::testData(file));
        DocumentRates document;
        readRatesDocument(lines, SourceKind::Ecb, false, document,
                          QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        return document;
    }

    QTemporaryDir folder_;
    SettingsStore store_;
};

// Every ECB currency the program knows comes with the document's day; the
// fixed ones (the lev at 1.9558 today, the lats, the litas and the kuna in
// 2013) and those it does not know (the rouble) are never taken.
TEST_F(EcbCurrencies, DocumentsThroughTheModelIntoTheFile) {
    struct Case {
        const char *file;
        const char *day;
        int count;
        QList<QPair<const char *, const char *>> some;
    };
    const Case cases[] = {
        {"eurofxref-daily.xml",
         "2026-12-15",
         24,
         {{"SEK", "10.9455"}, {"IDR", "19551.33"}, {"ZAR", "19.9860"}, {"CZK", "24.312"}}},
        // No Icelandic crown in 2013.
        {"eurofxref-hist-90d-2013.xml",
         "2013-12-31",
         23,
         {{"SEK", "8.8591"}, {"TRY", "2.9605"}, {"KRW", "1450.93"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QFile::remove(registryFilePath());
        const DocumentRates document = read(c.file);
        Model model;
        model.applyDocument(document);
        const QMap<QString, BookRate> rates = model.rates().book.otherRates();
        const QDate day = QDate::fromString(c.day, Qt::ISODate);
        EXPECT_EQ(rates.size(), c.count);
        for (const auto &[code, rate] : c.some)
            EXPECT_EQ(rates.value(code), (BookRate{rate, day})) << code;
        for (const char *code : {"BGN", "LVL", "LTL", "HRK", "RUB", "USD", "GBP", "JPY"})
            EXPECT_FALSE(rates.contains(code)) << code;

        store_.saveRates(model.rates());
        EXPECT_EQ(test::readSetupValue("ECB.SEK"), QString(c.some.first().second) + " " + c.day);
        EXPECT_EQ(test::readSetupValue("ECB.BGN"), "");
        EXPECT_EQ(store_.load().rates.otherRates(), rates);
    }
}

// A document without a currency leaves its rate and its day as they were.
TEST_F(EcbCurrencies, ACurrencyTheDocumentLacksKeepsItsDay) {
    Model model;
    model.applyDocument(read("eurofxref-hist-90d-2013.xml"));
    DocumentRates newer = read("eurofxref-daily.xml");
    newer.rates.removeIf([](const auto &rate) { return rate.first == "PLN"; });
    model.applyDocument(newer);
    EXPECT_EQ(model.rates().book.rate("PLN"), (BookRate{"4.1543", QDate(2013, 12, 31)}));
    EXPECT_EQ(model.rates().book.rate("SEK"), (BookRate{"10.9455", QDate(2026, 12, 15)}));
    EXPECT_EQ(model.rates().book.fieldsDay(), "15.12.2026");
}

} // namespace
} // namespace solvano
