// SPDX-License-Identifier: GPL-3.0-or-later
// A currency's rate on a past day, and a pair's conversion on it, against
// the ECB's whole history as published on 13 April 2026, imported whole.
#include "core/history/historystore.h"
#include "core/pastdays/dayrate.h"
#include "core/pastdays/dayratetext.h"
#include "core/pastdays/pairconversion.h"
#include "core/updates/historyfile.h"
#include "support/qt_printers.h"
#include "support/test_data.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace solvano;

namespace {

// Tests which rate applies to a currency on a past day, how a pair is converted with it, and how
// the source of a rate is put into words. The fixture imports a history document into a temporary
// store once and keeps a snapshot that its tests share. rateOnDay and convertOnDay both work on
// that snapshot and on this fixed day, so the results do not depend on the clock. The wording
// tests need no history and build their RateUsed values by hand.
const QDate kToday(2026, 4, 15);

// The members are static because gtest creates a new fixture object for each test, while the
// import has to outlive them. Tests share the snapshot, so none should change it.
class DayRateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        HistoryStore store(folder_->filePath(QStringLiteral("rates.sqlite")));
        // The time passed along is noon of kToday, which keeps the import in step with the day the
        // tests take for today.
        store.import(readHistoryDocument(test::testData("eurofxref-hist.zip"),
                                         QDateTime(kToday, QTime(12, 0))));
        // A case that uses another currency needs its code in this list, because the snapshot is
        // requested for these codes.
        QStringList codes;
        for (const char *code : {"USD", "EUR", "HRK", "BGN", "ISK", "GRD", "BRL", "DEM", "RUB",
                                 "COP", "SEK", "JPY", "TRL"})
            codes << QLatin1String(code);
        // The range starts a year before the first rates, so the refusals for 1998-12-31 and
        // 1999-01-03 concern days inside it. The store is local to this method; the tests read the
        // snapshot alone.
        history_ =
            std::make_unique<HistorySnapshot>(store.snapshot(codes, QDate(1998, 1, 1), kToday));
    }
    static void TearDownTestSuite() {
        // Released in reverse order of creation: the snapshot first, then the folder, whose
        // destructor deletes the database file.
        history_.reset();
        folder_.reset();
    }

    static std::unique_ptr<QTemporaryDir> folder_;
    static std::unique_ptr<HistorySnapshot> history_;
};

// Static members need a definition outside the class. They stay null until SetUpTestSuite fills
// them.
std::unique_ptr<QTemporaryDir> DayRateTest::folder_;
std::unique_ptr<HistorySnapshot> DayRateTest::history_;

// What rateOnDay answers, as one text: "ecb 1.2948 2013-03-22",
// "fixed 7.53450 2023-01-01", or the sentence of its refusal.
QString answer(const DayRateResult &result) {
    if (const auto *rate = std::get_if<DayRate>(&result))
        return QStringLiteral("%1 %2 %3")
            .arg(rate->origin == DayRate::Origin::Fixed ? QStringLiteral("fixed")
                                                        : QStringLiteral("ecb"),
                 rate->text, rate->day.toString(Qt::ISODate));
    // Reached only when the result holds no DayRate, so std::get finds the refusal.
    return noRateText(std::get<NoDayRate>(result), Language::English, DayStyle::Iso);
}

TEST_F(DayRateTest, TheRateOfTheDayUsedAndNeverOneMadeUp) {
    struct Case {
        const char *code;
        QDate day;
        const char *expected;
    };
    // A day without publication takes the last rate before it: Saturday 2013-03-23 uses that of
    // the 22nd. A longer gap is refused instead, as for ISK in 2010. HRK keeps its ECB rate on
    // 2022-12-31 and is fixed from 2023-01-01, the day reported even when 2023-01-02 is asked for.
    // For USD on 2026-04-14 the rate of the 13th is not passed off as that day's, while 2026-04-16
    // is refused for lying after today.
    const Case cases[] = {
        {"USD", QDate(2013, 3, 21), "ecb 1.291 2013-03-21"},   // a Thursday
        {"USD", QDate(2013, 3, 23), "ecb 1.2948 2013-03-22"},  // a Saturday
        {"USD", QDate(2013, 12, 25), "ecb 1.3684 2013-12-24"}, // a TARGET holiday
        {"USD", QDate(1999, 1, 4), "ecb 1.1789 1999-01-04"},
        {"USD", QDate(1999, 1, 3), "There is no rate for USA Dollars (USD) before 1999-01-04."},
        {"DEM", QDate(1999, 1, 1), "fixed 1.95583 1999-01-01"},
        {"DEM", QDate(1998, 12, 31), "There is no rate for German Marks (DEM) before 1999-01-01."},
        {"HRK", QDate(2022, 12, 30), "ecb 7.5365 2022-12-30"},
        {"HRK", QDate(2022, 12, 31), "ecb 7.5365 2022-12-30"},
        {"HRK", QDate(2023, 1, 2), "fixed 7.53450 2023-01-01"},
        {"BGN", QDate(2025, 12, 31), "ecb 1.9558 2025-12-31"},
        {"BGN", QDate(2026, 1, 2), "fixed 1.95583 2026-01-01"},
        {"BGN", QDate(2000, 1, 10),
         "The ECB published no rate for Bulgarian leva (BGN) on 2000-01-10."},
        {"ISK", QDate(2010, 5, 5),
         "The ECB published no rate for Icelandic krónur (ISK) on 2010-05-05."},
        {"ISK", QDate(2018, 2, 1), "ecb 125.01 2018-02-01"},
        {"GRD", QDate(2000, 5, 5),
         "The ECB published no rate for Greek drachmas (GRD) on 2000-05-05."},
        {"GRD", QDate(2001, 1, 1), "fixed 340.750 2001-01-01"},
        {"RUB", QDate(2022, 3, 2), "The ECB published no rate for RUB on 2022-03-02."},
        {"TRL", QDate(2004, 6, 1), "ecb 1835949 2004-06-01"},
        {"COP", QDate(2013, 3, 21),
         "Colombian Pesos (COP) has only your own rate of today, none for 2013-03-21."},
        {"USD", QDate(2026, 4, 14),
         "The rate of USA Dollars (USD) on 2026-04-14 is not held yet: \"solvano update "
         "--history\" downloads the ECB's whole history."},
        {"USD", QDate(2026, 4, 16),
         "There is no rate for USA Dollars (USD) on 2026-04-16: it is after today."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(answer(rateOnDay(QLatin1String(c.code), c.day, *history_, kToday)),
                  QString::fromUtf8(c.expected));
    }
}

// The main window's arithmetic: the factor's digits by the pair, the result
// with two decimals.
TEST_F(DayRateTest, APairConvertsWithTheMainWindowsDigits) {
    struct Case {
        const char *amount;
        const char *from;
        const char *to;
        QDate day;
        const char *factor;
        const char *result;
        const char *rates;
    };
    // Factor and result follow the same division as in the main window: 1.95583 / 1.291 = 1.514973
    // for marks against dollars, and 1 / 1.514973 = 0.66. The rates text leaves the euro out when
    // the other currency has an ECB rate, uses the plural when two ECB rates share a day, and
    // names each code when the kinds differ.
    const Case cases[] = {
        {"100", "USD", "EUR", QDate(2013, 3, 23), "1.294800", "77.23",
         "ECB reference rate of 2013-03-22"},
        {"100.5", "USD", "JPY", QDate(2013, 3, 21), "0.01050020333", "9571.24",
         "ECB reference rates of 2013-03-21"},
        {"100", "USD", "SEK", QDate(1999, 1, 4), "0.1244931148", "803.26",
         "ECB reference rates of 1999-01-04"},
        {"1", "DEM", "USD", QDate(2013, 3, 21), "1.514973", "0.66",
         "DEM: fixed euro conversion rate; USD: ECB reference rate of 2013-03-21"},
        {"100", "HRK", "EUR", QDate(2023, 1, 2), "7.534500", "13.27", "fixed euro conversion rate"},
        {"1", "EUR", "EUR", QDate(2013, 3, 21), "1.000000", "1.00", "fixed euro conversion rate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + "/" + c.to + " " +
                     c.day.toString(Qt::ISODate).toStdString());
        const PairConversion conversion =
            convertOnDay(QLatin1String(c.amount), QLatin1String(c.from), QLatin1String(c.to), c.day,
                         *history_, kToday);
        EXPECT_EQ(conversion.factor, QLatin1String(c.factor));
        EXPECT_EQ(conversion.result, QLatin1String(c.result));
        EXPECT_EQ(ratesUsedText(conversion.rates, Language::English, DayStyle::Iso),
                  QString::fromLatin1(c.rates));
    }
    // rateOnDay returns a refusal as a value, but a conversion has no result without both rates,
    // so convertOnDay throws.
    EXPECT_THROW(convertOnDay(QStringLiteral("1"), QStringLiteral("USD"), QStringLiteral("ISK"),
                              QDate(2010, 5, 5), *history_, kToday),
                 NoRateError);
}

TEST(DayRateTextTest, ADayIsWrittenForProgramsOrForPeopleInEachLanguage) {
    // One value is worded in each language, so only the words and the day's form may differ:
    // 2013-03-22 for Iso, 22.03.2013 for People.
    RateUsed used{QStringLiteral("USD"), RateUsed::Kind::Ecb, QDate(2013, 3, 22), {}};
    EXPECT_EQ(ratesUsedText({used}, Language::English, DayStyle::Iso),
              QStringLiteral("ECB reference rate of 2013-03-22"));
    EXPECT_EQ(ratesUsedText({used}, Language::Italian, DayStyle::People),
              QStringLiteral("tasso di riferimento BCE del 22.03.2013"));
    EXPECT_EQ(ratesUsedText({used}, Language::French, DayStyle::People),
              QStringLiteral("taux de référence de la BCE du 22.03.2013"));
    EXPECT_EQ(ratesUsedText({used}, Language::Spanish, DayStyle::People),
              QStringLiteral("tipo de referencia del BCE del 22.03.2013"));
}

// The rates table's origin column: a word or two, the same in every
// language; the host alone of another address, whatever else it holds.
TEST(DayRateTextTest, AShortOriginForEachKindOfRate) {
    struct Case {
        const char *name;
        RateUsed used;
        const char *text; // the rate's
        const char *origin;
    };
    using Kind = RateUsed::Kind;
    // From another address only the host is shown, in small letters, so the user, password, port
    // and path stay out of the table; without a host the text is "other". An empty rate text gives
    // "none" whatever the kind, as PLN shows with Kind::Ecb. The day is added for an ECB rate when
    // known, but not for a fixed one.
    const Case cases[] = {
        {"fixed", {"ITL", Kind::Fixed, QDate(1999, 1, 1), {}}, "1936.27", "fixed"},
        {"ECB", {"USD", Kind::Ecb, QDate(2013, 3, 22), {}}, "1.2948", "ECB 2013-03-22"},
        {"ECB of no day", {"USD", Kind::Ecb, {}, {}}, "1.2948", "ECB"},
        {"another address",
         {"USD", Kind::OtherAddress, QDate(2013, 3, 22),
          "https://user:pw@Rates.Example.org:8443/q.txt?a=b"},
         "1.2",
         "rates.example.org"},
        {"an address with no host", {"USD", Kind::OtherAddress, {}, "quotes.txt"}, "1.2", "other"},
        {"the user's own", {"COP", Kind::OwnRate, {}, {}}, "2000", "yours"},
        {"the start value", {"USD", Kind::StartValue, {}, {}}, "1.16675", "start"},
        {"no rate", {"PLN", Kind::Ecb, {}, {}}, "", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shortOriginText({c.used, QString::fromLatin1(c.text)}), c.origin);
    }
}

} // namespace
