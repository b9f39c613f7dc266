// SPDX-License-Identifier: GPL-3.0-or-later
// A pair's series over a range, the words of a conversion on a chosen day
// and of the series, against the ECB's whole history as published on
// 13 April 2026, imported whole; holes in a store from small documents.
#include "core/currencies/typedamount.h"
#include "core/history/historystore.h"
#include "core/pastdays/pairconversion.h"
#include "core/pastdays/pairseries.h"
#include "core/pastdays/rateusedline.h"
#include "core/pastdays/seriestext.h"
#include "core/updates/historyfile.h"
#include "support/qt_printers.h"
#include "support/test_data.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace solvano;

namespace {

// A fixed day in place of the clock keeps ranges and expected points the same on every run. It
// also dates the import of the documents, at noon.
const QDate kToday(2026, 4, 15);

QStringList codes(std::initializer_list<const char *> list) {
    QStringList result;
    for (const char *code : list)
        result << QLatin1String(code);
    return result;
}

// The import is done once for the whole suite, since the full history is large, and the tests then
// read the one snapshot. They must not change it, or the outcome would depend on the order in
// which they run.
class WholeHistory : public ::testing::Test {
protected:
    // The store is a local that closes when this function returns, so the tests work on the
    // snapshot alone. A test that needs another currency has to add its code to the list asked for
    // here.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        HistoryStore store(folder_->filePath(QStringLiteral("rates.sqlite")));
        store.import(readHistoryDocument(test::testData("eurofxref-hist.zip"),
                                         QDateTime(kToday, QTime(12, 0))));
        history_ = std::make_unique<HistorySnapshot>(store.snapshot(
            codes({"USD", "JPY", "HRK", "ISK", "ITL", "EUR", "GRD"}), QDate(1999, 1, 1), kToday));
    }
    // The pointers are static, so they are emptied here rather than at program exit. Resetting
    // folder_ deletes the temporary directory with the database in it.
    static void TearDownTestSuite() {
        history_.reset();
        folder_.reset();
    }

    // The history and today are filled in here, so a test names just the pair and the range.
    // Without a last day the series runs to kToday.
    static PairSeries series(const char *from, const char *to, QDate first, QDate last = kToday) {
        return pairSeries(QLatin1String(from), QLatin1String(to), first, last, *history_, kToday);
    }

    static std::unique_ptr<QTemporaryDir> folder_;
    static std::unique_ptr<HistorySnapshot> history_;
};

std::unique_ptr<QTemporaryDir> WholeHistory::folder_;
std::unique_ptr<HistorySnapshot> WholeHistory::history_;

// Checks a pair with one ECB rate from the first publication on: one point for each publication, a
// single unbroken run, and no fixed rate or euro day.
TEST_F(WholeHistory, TheDollarSince1999HasItsLowestAndHighestDay) {
    const PairSeries dollar = series("USD", "EUR", rangeStart(SeriesRange::All, kToday));
    ASSERT_FALSE(dollar.points.empty());
    EXPECT_EQ(dollar.points.front().day, QDate(1999, 1, 4));
    // The factor is padded to six decimals, while the shown text keeps the digits of the published
    // rate.
    EXPECT_EQ(dollar.points.front().factor, QStringLiteral("1.178900"));
    EXPECT_EQ(dollar.points.front().shown, QStringLiteral("1.1789")); // as the ECB wrote it
    EXPECT_EQ(dollar.points.size(), history_->publications().size());
    EXPECT_EQ(dollar.runStarts, std::vector<std::size_t>{0});
    EXPECT_FALSE(dollar.fixed);
    EXPECT_FALSE(dollar.euroDay.isValid());
    // Both are optional indexes into points, so the test stops here before they are dereferenced
    // below.
    ASSERT_TRUE(dollar.lowest && dollar.highest);
    EXPECT_EQ(pointText(dollar.points[*dollar.lowest], u','), QStringLiteral("26.10.2000: 0,8252"));
    EXPECT_EQ(pointText(dollar.points[*dollar.highest], u','), QStringLiteral("15.07.2008: 1,599"));
    const QString summary = seriesSummary(dollar, u',', Language::English);
    // The end day is left out of the comparison, as is the figure after "change" below. Both
    // follow from the last publication in the test data.
    EXPECT_TRUE(summary.startsWith(QStringLiteral("From 04.01.1999 to ")));
    EXPECT_TRUE(summary.contains(
        QStringLiteral("lowest 0,8252 on 26.10.2000, highest 1,599 on 15.07.2008, change ")))
        << summary.toStdString();
}

// Every point is the factor a conversion on that day gives.
TEST_F(WholeHistory, EachPointIsTheFactorOfAConversionOnItsDay) {
    // Neither side is the euro, so each factor is made from two ECB rates of the same day.
    const PairSeries yen = series("JPY", "USD", QDate(2013, 3, 1), QDate(2013, 3, 31));
    ASSERT_EQ(yen.points.size(), 20u); // the ECB's days of March 2013: not Good Friday
    for (const SeriesPoint &point : yen.points) {
        SCOPED_TRACE(point.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(point.factor, convertOnDay(QStringLiteral("1"), QStringLiteral("JPY"),
                                             QStringLiteral("USD"), point.day, *history_, kToday)
                                    .factor);
        EXPECT_EQ(point.shown, point.factor); // no rate of the ECB's: the factor
    }
    // 23.03 is a Saturday, so the search falls back to the day before. The index counts
    // publications from 0: 1 March is 0, 4 to 8 March are 1 to 5, 11 to 15 March are 6 to 10, and
    // 18 to 22 March are 11 to 15.
    EXPECT_EQ(yen.pointOnOrBefore(QDate(2013, 3, 23)).value(), 15u); // Friday 22.03
    EXPECT_EQ(yen.points[15].day, QDate(2013, 3, 22));
}

// runStarts holds the index of the first point of each unbroken run. The entry runStarts[1] is
// therefore the first point after the gap, and the point before it is the last one of the old run.
// Days on which the ECB published other rates but none for the crown part the line, whereas
// weekends do not.
TEST_F(WholeHistory, TheIcelandicCrownsGapPartsTheLine) {
    const PairSeries crown = series("ISK", "EUR", QDate(2008, 1, 1), QDate(2018, 12, 31));
    ASSERT_EQ(crown.runStarts.size(), 2u);
    EXPECT_EQ(crown.points[crown.runStarts[1] - 1].day, QDate(2008, 12, 9));
    EXPECT_EQ(crown.points[crown.runStarts[1]].day, QDate(2018, 2, 1));
}

TEST_F(WholeHistory, AFixedPairIsFlatAndSaysSo) {
    const PairSeries lira = series("ITL", "EUR", rangeStart(SeriesRange::All, kToday));
    EXPECT_TRUE(lira.fixed);
    // A fixed pair needs no published rate, yet with a history held it still gets one point for
    // each publication day, like the dollar.
    EXPECT_EQ(lira.points.size(), history_->publications().size());
    // ASSERT ends the test at the first wrong point instead of reporting thousands of them.
    for (const SeriesPoint &point : lira.points)
        ASSERT_EQ(point.factor, QStringLiteral("1936.270000"));
    EXPECT_TRUE(seriesSummary(lira, u',', Language::English)
                    .startsWith(QStringLiteral("Fixed rate 1936,27 from 04.01.1999 to ")));

    // With nothing held, a fixed pair still has its line, from end to end.
    const PairSeries bare = pairSeries(QStringLiteral("ITL"), QStringLiteral("EUR"),
                                       QDate(2025, 4, 15), kToday, HistorySnapshot{}, kToday);
    // The two points are the first and the last day of the range, as an empty snapshot has no
    // publication days to put points on.
    ASSERT_EQ(bare.points.size(), 2u);
    EXPECT_EQ(bare.points.back().day, kToday);
}

// The kuna's line runs from the ECB's rate to its fixed rate across its
// euro day, which is marked; the drachma has no line before its own.
TEST_F(WholeHistory, AFormerCurrencyChangesToItsFixedRateOnItsEuroDay) {
    // The range straddles 1 January 2023. The pair is not reported as fixed, because just part of
    // its line is, and the change of rate does not start a new run.
    const PairSeries kuna = series("HRK", "EUR", QDate(2022, 12, 1), QDate(2023, 1, 31));
    EXPECT_FALSE(kuna.fixed);
    EXPECT_EQ(kuna.euroDay, QDate(2023, 1, 1));
    EXPECT_EQ(kuna.euroDayCode, QStringLiteral("HRK"));
    EXPECT_EQ(kuna.runStarts, std::vector<std::size_t>{0});
    // 31.12.2022 is a Saturday, so this finds Friday's point, the last with an ECB rate of 7.5365.
    // The next point already has the fixed 7.5345.
    const std::size_t lastEcb = *kuna.pointOnOrBefore(QDate(2022, 12, 31));
    EXPECT_EQ(kuna.points[lastEcb].day, QDate(2022, 12, 30));
    EXPECT_EQ(kuna.points[lastEcb].factor, QStringLiteral("7.536500"));
    EXPECT_EQ(kuna.points[lastEcb + 1].factor, QStringLiteral("7.534500"));
    EXPECT_EQ(euroDayMark(kuna.euroDayCode, kuna.euroDay, Language::French),
              QStringLiteral("HRK : euro depuis le 01.01.2023"));

    // The range begins a month before the drachma's euro day, but no point falls in December. The
    // first is 2 January 2001, the first publication after the euro day, although euroDay itself
    // is still reported as the 1st.
    const PairSeries drachma = series("GRD", "USD", QDate(2000, 12, 1), QDate(2001, 1, 31));
    ASSERT_FALSE(drachma.points.empty());
    EXPECT_EQ(drachma.points.front().day, QDate(2001, 1, 2));
    EXPECT_EQ(drachma.euroDay, QDate(2001, 1, 1));
}

// Both texts use the six-decimal factor and not the shown text, and neither function takes a
// separator or a language, so the output does not vary with the system. The weekend of 23 and 24
// March has no row. The CSV has a header naming the pair, the tab text has none.
TEST_F(WholeHistory, CopyAndCsvWriteIsoDaysAndDots) {
    const PairSeries dollar = series("USD", "EUR", QDate(2013, 3, 21), QDate(2013, 3, 25));
    EXPECT_EQ(seriesTabText(dollar), QStringLiteral("2013-03-21\t1.291000\n"
                                                    "2013-03-22\t1.294800\n"
                                                    "2013-03-25\t1.293500\n"));
    EXPECT_EQ(seriesCsvText(dollar, QStringLiteral("USD"), QStringLiteral("EUR")),
              QStringLiteral("day,USD per EUR\n"
                             "2013-03-21,1.291000\n"
                             "2013-03-22,1.294800\n"
                             "2013-03-25,1.293500\n"));
}

// Which rate, of which day and why, for a day chosen in the window.
TEST_F(WholeHistory, TheLineUnderAConversionNamesTheRateItsDayAndWhy) {
    struct Case {
        const char *from;
        const char *to;
        QDate day;
        Language language;
        const char *line;
    };
    // The rows walk through the reasons a rate of an earlier day is used: a Saturday, a Sunday, a
    // TARGET holiday, and a last ECB rate before a euro day. For JPY to USD two rates share day
    // and reason, so one plural phrase covers both. For HRK to USD on 31.12.2022 the day is the
    // same but the reasons differ, so each currency gets its own part.
    const Case cases[] = {
        {"USD",
         "EUR",
         {2013, 3, 23},
         Language::English,
         "ECB reference rate of Friday 22.03.2013: the ECB publishes none on Saturdays"},
        {"USD",
         "EUR",
         {2013, 3, 23},
         Language::Italian,
         "Tasso di riferimento BCE di venerdì 22.03.2013: la BCE non ne pubblica il sabato"},
        {"USD",
         "EUR",
         {2013, 3, 23},
         Language::French,
         "Taux de référence de la BCE du vendredi 22.03.2013 : la BCE n'en publie pas le samedi"},
        {"USD",
         "EUR",
         {2013, 3, 23},
         Language::Spanish,
         "Tipo de referencia del BCE del viernes 22.03.2013: el BCE no publica ninguno los "
         "sábados"},
        {"USD", "EUR", {2013, 3, 22}, Language::English, "ECB reference rate of Friday 22.03.2013"},
        {"JPY",
         "USD",
         {2013, 3, 24},
         Language::English,
         "ECB reference rates of Friday 22.03.2013: the ECB publishes none on Sundays"},
        {"USD",
         "EUR",
         {2013, 12, 25},
         Language::English,
         "ECB reference rate of Tuesday 24.12.2013: the ECB publishes none on TARGET holidays "
         "(25.12.2013)"},
        {"HRK",
         "EUR",
         {2023, 1, 2},
         Language::English,
         "The fixed euro conversion rate, since 01.01.2023"},
        {"HRK",
         "EUR",
         {2022, 12, 31},
         Language::English,
         "The ECB's rate of 30.12.2022, before the kuna joined the euro"},
        {"HRK",
         "EUR",
         {2022, 12, 31},
         Language::Spanish,
         "Tipo del BCE del 30.12.2022, antes del paso de la kuna al euro"},
        {"HRK",
         "USD",
         {2022, 12, 31},
         Language::English,
         "HRK: the ECB's rate of 30.12.2022, before the kuna joined the euro; USD: ECB reference "
         "rate of Friday 30.12.2022: the ECB publishes none on Saturdays"},
        {"ITL",
         "EUR",
         {2013, 3, 23},
         Language::Italian,
         "Tasso di conversione fisso dell'euro, dal 01.01.1999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + "/" + c.to + " " +
                     c.day.toString(Qt::ISODate).toStdString());
        const PairConversion conversion =
            convertOnDay(QStringLiteral("100"), QLatin1String(c.from), QLatin1String(c.to), c.day,
                         *history_, kToday);
        // The expected lines hold accented letters, so they are decoded as UTF-8 and not as
        // Latin-1 like the codes.
        EXPECT_EQ(rateUsedLine(conversion.rates, c.day, true, c.language),
                  QString::fromUtf8(c.line));
    }
}

TEST_F(WholeHistory, ADayWithoutARateSaysWhyInTheWindowsWords) {
    try {
        // 4 May 2012 is a Friday inside the crown's gap. The reason is the missing ISK rate and
        // not a day without publication, so no earlier rate stands in.
        convertOnDay(QStringLiteral("1"), QStringLiteral("ISK"), QStringLiteral("EUR"),
                     QDate(2012, 5, 4), *history_, kToday);
        FAIL() << "no rate expected";
    } catch (const NoRateError &error) {
        EXPECT_EQ(noRateLine(error.why, Language::English),
                  QStringLiteral("The ECB published no rate for Icelandic krónur (ISK) on "
                                 "04.05.2012."));
    }
    // The imported history does hold the dollar for this day, so the reason is built by hand to
    // reach its wording.
    NoDayRate notHeld{
        QStringLiteral("USD"), NoDayRate::Reason::NotHeld, QDate(2013, 3, 22), {}, {}};
    EXPECT_EQ(noRateLine(notHeld, Language::English),
              QStringLiteral("The rate of USA Dollars (USD) on 22.03.2013 is not held yet: "
                             "\"Download\" brings the ECB's whole history."));
}

// The window reads an amount as the main window does and gives the command
// line's digits with the system's separator.
TEST(TypedAmountTest, ReadsAsTheMainWindowAndWritesTheSystemsSeparator) {
    struct Case {
        const char *amount;
        QChar separator;
        const char *result;
    };
    // At 1.2948, 100 gives 77.23 and 100,5 gives 77.62. The marks are not symmetric: a comma is
    // accepted on a dot system, but a dot on a comma system counts as no number and gives "....",
    // the same as "abc". An empty amount gives an empty result, so an empty field shows no error.
    const Case cases[] = {
        {"100", u',', "77,23"},   {"100", u'.', "77.23"}, {"100,5", u',', "77,62"},
        {"100,5", u'.', "77.62"}, // the retry reads a comma as a dot
        {"100.5", u',', "...."},  {"abc", u',', "...."},  {"", u',', ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(
            convertTypedAmount(QLatin1String(c.amount), QStringLiteral("1.294800"), c.separator),
            QLatin1String(c.result));
    }
}

// A store whose documents left a hole: the line never crosses it.
TEST(SeriesHoleTest, DaysNoDocumentCoveredPartTheLine) {
    // Builds the smallest document the reader takes: one dollar rate for each day given, in the
    // order given. The callers list the newest day first.
    auto document = [](const QStringList &days) {
        QByteArray xml = "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
                         "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\"><Cube>";
        for (const QString &day : days)
            xml += "<Cube time=\"" + day.toLatin1() +
                   "\"><Cube currency=\"USD\" rate=\"1.3\"/></Cube>";
        xml += "</Cube></gesmes:Envelope>";
        return readHistoryDocument(xml, QDateTime(kToday, QTime(12, 0)));
    };
    // The folder is declared before the store, so the store is destroyed first and the database is
    // closed when the directory is removed.
    QTemporaryDir folder;
    HistoryStore store(folder.filePath(QStringLiteral("rates.sqlite")));
    // The two documents leave 23 March to 3 April uncovered, working days among them, which is
    // what sets this hole apart from a plain weekend.
    store.import(document({QStringLiteral("2013-03-22"), QStringLiteral("2013-03-21")}));
    store.import(document({QStringLiteral("2013-04-05"), QStringLiteral("2013-04-04")}));
    const HistorySnapshot held =
        store.snapshot({QStringLiteral("USD")}, QDate(2013, 3, 1), QDate(2013, 4, 30));
    const PairSeries dollar = pairSeries(QStringLiteral("USD"), QStringLiteral("EUR"),
                                         QDate(2013, 3, 1), QDate(2013, 4, 30), held, kToday);
    ASSERT_EQ(dollar.points.size(), 4u);
    // Points 0 and 1 are 21 and 22 March, points 2 and 3 are 4 and 5 April, so the second run
    // starts at index 2. The extra parentheses keep the macro from splitting the braces at their
    // comma.
    EXPECT_EQ(dollar.runStarts, (std::vector<std::size_t>{0, 2}));

    // An import stopped by its progress keeps nothing.
    EXPECT_THROW(
        store.import(document({QStringLiteral("2013-05-03")}), [](qsizetype) { return false; }),
        ImportCancelled);
    // Had the cancelled import left its day behind, this would answer 3 May. The answer of 5 April
    // also shows that a snapshot knows the last publication before its own first day.
    EXPECT_EQ(store.snapshot({}, QDate(2013, 5, 3), QDate(2013, 5, 3))
                  .publicationOnOrBefore(QDate(2013, 5, 3)),
              QDate(2013, 4, 5));
}

} // namespace
