// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/sources.h"
#include "core/documents/linestore.h"
#include "core/documents/ratereaders.h"
#include "platform/errors.h"
#include "support/qt_printers.h"
#include "support/recorded_fields.h"
#include "support/test_data.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>

namespace solvano {

namespace {

const QChar comma = QLatin1Char(',');
const QChar dot = QLatin1Char('.');

// The whole document is appended in one piece, and the store splits it into lines. A last line
// without a line break still counts, which several cases below rely on.
LineStore storeOf(const QByteArray &document) {
    LineStore store;
    store.append(document);
    return store;
}

// A 40-column teletext line: `label` from column 2, `value` from `column`.
QByteArray pageLine(const QByteArray &label, int column = 0, const QByteArray &value = {}) {
    // The blank in front puts the label at column 2, and columns are counted from 1.
    QByteArray line = ' ' + label;
    if (column > 0) {
        // The padding also cuts a label that is too long, so the value starts exactly at the
        // wanted column. For "STERLINA" and 21, the nine characters with the blank grow to 20 and
        // the value begins as the 21st.
        line = line.leftJustified(column - 1, ' ', true);
        line += value;
    }
    // This padding does not cut, so a value running past column 40 would make a longer line.
    return line.leftJustified(40, ' ') + "\r\n";
}

using Fields = test::RecordedFields;

// The explicit zone keeps the reader's idea of today independent of the zone of the machine
// running the tests.
QDateTime berlinNoon(int y, int mo, int d) {
    return QDateTime(QDate(y, mo, d), QTime(12, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

// The day of the fixtures' header, "14/03/99" as the short date format writes it.
const QDateTime march14th1999 = berlinNoon(1999, 3, 14);

// The members follow the order of the quotes file's lines, and the tables below fill them by
// position. Values such as "old dollar" are what a fresh RecordedFields holds, so they stand for a
// field the reader did not write.
struct Expected {
    QString dollar, pound, yen, peso, franc, crown, date;
};

void expectFields(const Fields &fields, const Expected &expected) {
    EXPECT_EQ(fields.rates[QStringLiteral("USD")], expected.dollar);
    EXPECT_EQ(fields.rates[QStringLiteral("GBP")], expected.pound);
    EXPECT_EQ(fields.rates[QStringLiteral("JPY")], expected.yen);
    EXPECT_EQ(fields.rates[QStringLiteral("COP")], expected.peso);
    EXPECT_EQ(fields.rates[QStringLiteral("CHF")], expected.franc);
    EXPECT_EQ(fields.rates[QStringLiteral("NOK")], expected.crown);
    EXPECT_EQ(fields.date, expected.date);
}

// No part of an address is normalised before the comparison. A host in capitals, a lower-case page
// letter, a trailing blank or http in place of https each turn a known source into Other, and so
// does an empty address.
TEST(ClassifySource, ComparesTheWholeAddressExactly) {
    RateSources sources;
    sources.teletextHost = "teletext.test";
    sources.quotes = {"http://a.test/quotes.txt", "http://b.test/~u/quotes.txt"};
    sources.ecb = "https://ecb.test/daily.xml";
    struct Case {
        QString address;
        SourceKind kind;
    };
    const Case cases[] = {
        {"http://teletext.test/cgi-bin/txgi.dll?rai/T315", SourceKind::Teletext},
        {"http://TELETEXT.test/cgi-bin/txgi.dll?rai/T315", SourceKind::Other},
        {"http://teletext.test/cgi-bin/txgi.dll?rai/t315", SourceKind::Other},
        {"http://teletext.test/cgi-bin/txgi.dll?rai/T315 ", SourceKind::Other},
        {"http://a.test/quotes.txt", SourceKind::Quotes},
        {"http://b.test/~u/quotes.txt", SourceKind::Quotes},
        {"http://a.test/Quotes.txt", SourceKind::Other},
        {"https://ecb.test/daily.xml", SourceKind::Ecb},
        {"https://ECB.test/daily.xml", SourceKind::Other},
        {"http://ecb.test/daily.xml", SourceKind::Other},
        {"", SourceKind::Other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(classifySource(c.address, sources), c.kind);
    }
}

TEST(TeletextReader, ReadsTheFixturePage) {
    const LineStore page = storeOf(test::testData("teletext_page.txt"));
    struct Case {
        const char *name;
        bool dotNotation;
        QChar separator;
        Expected expected;
    };
    // The peso stays old because the teletext reader writes no rate for it. The date is twelve
    // characters wide, so "05.01.1999" is followed by two blanks, which are the page's columns
    // after the year.
    const Case cases[] = {
        {"decimal comma",
         false,
         comma,
         {"1,1712", "0,7098", "132,8", "old peso", "1,6037", "8,855", "05.01.1999  "}},
        {"decimal dot with dot notation",
         true,
         dot,
         {"1.1712", "0.7098", "132.8", "old peso", "1.6037", "8.855", "05.01.1999  "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        // Today is passed twice: as text in the short date format, from which the page's year is
        // completed, and as a point in time, against which the resulting day is compared.
        readTeletext(page, c.dotNotation, c.separator, "14/03/99", march14th1999, fields.sink());
        expectFields(fields, c.expected);
    }
}

// Notation and system separator disagree: the first rate found does not
// convert and nothing at all is written.
TEST(TeletextReader, MismatchedNotationStopsAtTheFirstRate) {
    const LineStore page = storeOf(test::testData("teletext_page.txt"));
    struct Case {
        const char *name;
        bool dotNotation;
        QChar separator;
    };
    const Case cases[] = {
        {"dot notation on a comma system", true, comma},
        {"comma notation on a dot system", false, dot},
    };
    // The rates on the page are rewritten to the mark that dotNotation names and then converted
    // with the system's separator. When the two differ, the dollar already fails, and it is the
    // first to be written.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        EXPECT_THROW(readTeletext(page, c.dotNotation, c.separator, "14/03/99", march14th1999,
                                  fields.sink()),
                     ConvertError);
        expectFields(fields, {"old dollar", "old pound", "old yen", "old peso", "old franc",
                              "old crown", "old date"});
    }
}

TEST(TeletextReader, BadRateKeepsEarlierRowsAndSkipsTheRest) {
    // The franc is the bad rate. The crown and the date after it are valid, so finding them
    // unwritten shows that the reader stopped, not that it had nothing to write.
    const LineStore page =
        storeOf(pageLine("DOLLARO USA", 21, "1,1712") + pageLine("STERLINA", 21, "0,7098") +
                pageLine("YEN", 19, "  132,80") + pageLine("FRANCO SVIZZERO", 21, "n.d.") +
                pageLine("CORONA NORVEGESE", 21, "8,855") + pageLine("BANCA D'ITALIA") +
                pageLine("") + pageLine("", 21, "05/01/99"));
    Fields fields;
    try {
        readTeletext(page, false, comma, "14/03/99", march14th1999, fields.sink());
        ADD_FAILURE() << "no ConvertError";
    } catch (const ConvertError &error) {
        // The quoted text is the nine-column slice after rewriting: "n.d." has become "n,d," and
        // five blanks fill the rest.
        EXPECT_EQ(error.message(), "'n,d,     ' is not a valid floating point value");
    }
    // The three rates before the franc remain written, as nothing is rolled back after a
    // ConvertError. The yen was "132,80" on the page; converting it drops the blanks and the
    // trailing zero.
    expectFields(fields,
                 {"1,1712", "0,7098", "132,8", "old peso", "old franc", "old crown", "old date"});
}

TEST(TeletextReader, RowRules) {
    struct Case {
        const char *name;
        QByteArray page;
        Expected expected;
    };
    // Valid rows for the franc and the crown, added where a case should also show that reading
    // goes on past the row it is about.
    const QByteArray others =
        pageLine("FRANCO SVIZZERO", 21, "1,6") + pageLine("CORONA NORVEGESE", 21, "8,8");
    // The yen's nine columns start at 19, those of the other rates at 21. So "9999999,9" at column
    // 19 fits exactly, and "1,23456789x" at 21 is cut to "1,2345678" before it is converted. A row
    // may come anywhere on the page, since it is found by its keyword and not by its line number.
    const Case cases[] = {
        {"the last line with a keyword wins",
         pageLine("YEN", 19, "  100,5") + pageLine("DOLLARO USA", 21, "1,1") +
             pageLine("STERLINA", 21, "0,7") + pageLine("YEN", 19, "  132,80 ") + others,
         {"1,1", "0,7", "132,8", "old peso", "1,6", "8,8", "old date"}},
        {"a missing keyword keeps its field",
         pageLine("DOLLARO USA", 21, "1,1") + pageLine("YEN", 19, "132") + others,
         {"1,1", "old pound", "132", "old peso", "1,6", "8,8", "old date"}},
        {"keywords are case-sensitive",
         pageLine("Dollaro Usa", 21, "x") + pageLine("STERLINA", 21, "0,7"),
         {"old dollar", "0,7", "old yen", "old peso", "old franc", "old crown", "old date"}},
        {"only nine columns are read",
         pageLine("DOLLARO USA", 21, "1,23456789x"),
         {"1,2345678", "old pound", "old yen", "old peso", "old franc", "old crown", "old date"}},
        {"a rate ending before its nine columns",
         QByteArray(" STERLINA           0,5\r\n"),
         {"old dollar", "0,5", "old yen", "old peso", "old franc", "old crown", "old date"}},
        {"a dot within the first six characters becomes a comma",
         pageLine("STERLINA", 21, "0.5"),
         {"old dollar", "0,5", "old yen", "old peso", "old franc", "old crown", "old date"}},
        {"the bounds are rates",
         pageLine("STERLINA", 21, "0,0001") + pageLine("YEN", 19, "9999999,9"),
         {"old dollar", "0,0001", "9999999,9", "old peso", "old franc", "old crown", "old date"}},
        {"the keyword anywhere in the line",
         pageLine("xxDOLLARO USAxx", 21, "2"),
         {"2", "old pound", "old yen", "old peso", "old franc", "old crown", "old date"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        readTeletext(storeOf(c.page), false, comma, "14/03/99", march14th1999, fields.sink());
        expectFields(fields, c.expected);
    }
}

TEST(TeletextReader, RatesThatDoNotConvert) {
    struct Case {
        const char *name;
        QByteArray line;
    };
    // The mark is rewritten just within the first six characters of the slice. In "123456.7" the
    // dot is the seventh, so it remains and is no decimal mark on a comma system. In "1.234,5" the
    // dot is rewritten, which gives "1,234,5" with two commas. A line ending before column 21 and
    // a blank slice leave no digits to convert.
    const Case cases[] = {
        {"line ends before the column", " DOLLARO USA\r\n"},
        {"blank rate", pageLine("DOLLARO USA", 21, "         ")},
        {"a dot after the sixth character stays a dot", pageLine("DOLLARO USA", 21, "123456.7")},
        {"thousands separator", pageLine("DOLLARO USA", 21, "1.234,5")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        EXPECT_THROW(
            readTeletext(storeOf(c.line), false, comma, "14/03/99", march14th1999, fields.sink()),
            ConvertError);
    }
}

// The date is the twelve characters from column 21 of the line two below the bank's keyword, with
// slashes turned into dots. The pages hold no rate rows, which shows that the date is read without
// them.
TEST(TeletextReader, Date) {
    struct Case {
        const char *name;
        QByteArray page;
        QString today;
        QDateTime now;
        QString date;
    };
    const QByteArray bank = pageLine("BANCA D'ITALIA");
    const QByteArray gap = pageLine("");
    const QDateTime march14th2026 = berlinNoon(2026, 3, 14);
    // Completion puts today's year over the four characters after the last slash. "05/01/99" with
    // two blanks becomes 05.01.1999, and "05/01/00" read in 2004 becomes 05.01.2004. Without a
    // slash it falls on the first four characters, so "5-1-99" turns into "199999". It is skipped
    // when fewer than four characters follow the slash or when today's text is shorter than eight.
    // A completed day later than tomorrow goes back one year: 31/12 read on 2 January 2000 is
    // 31.12.1999.
    const Case cases[] = {
        {"1999", bank + gap + pageLine("", 21, "05/01/99"), "14/03/99", march14th1999,
         "05.01.1999  "},
        {"2000s", bank + gap + pageLine("", 21, "05/01/00"), "14/03/04", berlinNoon(2004, 3, 14),
         "05.01.2004  "},
        {"columns 31 and 32 follow the year", bank + gap + pageLine("", 21, "05/01/99  AB"),
         "14/03/99", march14th1999, "05.01.1999AB"},
        {"other decades keep the page's year", bank + gap + pageLine("", 21, "05/01/15"),
         "14/03/2015", berlinNoon(2015, 3, 14), "05.01.15    "},
        {"the last keyword line wins",
         bank + gap + pageLine("", 21, "01/01/98") + bank + gap + pageLine("", 21, "05/01/99"),
         "14/03/99", march14th1999, "05.01.1999  "},
        {"no slash completes the first four characters", bank + gap + pageLine("", 21, "5-1-99"),
         "14/03/99", march14th1999, "199999      "},
        {"too few characters after the last slash", bank + gap + " x                  05/01/99",
         "14/03/99", march14th1999, "05.01.99"},
        {"today shorter than eight characters", bank + gap + pageLine("", 21, "05/01/99"), "1/3/99",
         berlinNoon(1999, 3, 1), "05.01.99    "},
        {"date line shorter than column 21", bank + gap + " short\r\n", "14/03/99", march14th1999,
         ""},
        {"no line two below", bank + gap, "14/03/99", march14th1999, ""},
        {"no keyword keeps the date",
         pageLine("BANCA D'Italia") + gap + pageLine("", 21, "05/01/99"), "14/03/99", march14th1999,
         "old date"},
        // A completed year that puts the day after today is last year's.
        {"tomorrow in Frankfurt keeps this year", bank + gap + pageLine("", 21, "15/03/99"),
         "14/03/99", march14th1999, "15.03.1999  "},
        {"the day after tomorrow is last year's", bank + gap + pageLine("", 21, "16/03/99"),
         "14/03/99", march14th1999, "16.03.1998  "},
        {"31/12 read on 2 January", bank + gap + pageLine("", 21, "31/12/99"), "02/01/00",
         berlinNoon(2000, 1, 2), "31.12.1999  "},
        {"a page's own year before today", bank + gap + pageLine("", 21, "05/01/2026"), "14/03/26",
         march14th2026, "05.01.2026  "},
        {"a page's own year, tomorrow", bank + gap + pageLine("", 21, "15/03/2026"), "14/03/26",
         march14th2026, "15.03.2026  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        // A fresh Fields for each case makes "old date" mean that this page wrote no date.
        readTeletext(storeOf(c.page), false, comma, c.today, c.now, fields.sink());
        EXPECT_EQ(fields.date, c.date);
    }
}

// The year the page writes itself is kept when today's format does not
// complete it; a day after today so written refuses the whole page.
TEST(TeletextReader, ADayAfterTodayChangesNothing) {
    const QByteArray bank = pageLine("BANCA D'ITALIA");
    const QByteArray gap = pageLine("");
    struct Case {
        const char *name;
        QByteArray page;
        QString message;
    };
    // In the last case the pound would raise a ConvertError on its own and leave the dollar
    // written. The TeletextError expected here shows that the day is checked before the rates are
    // written.
    const Case cases[] = {
        {"the fixture page of 2099", test::testData("teletext_page_2099.txt"),
         "The teletext page's day 01.01.2099 is after today"},
        {"the day after tomorrow",
         pageLine("DOLLARO USA", 21, "1,1") + bank + gap + pageLine("", 21, "16/03/2026"),
         "The teletext page's day 16.03.2026 is after today"},
        {"before a rate that is no number",
         pageLine("DOLLARO USA", 21, "1,1") + pageLine("STERLINA", 21, "n.d.") + bank + gap +
             pageLine("", 21, "16/03/2026"),
         "The teletext page's day 16.03.2026 is after today"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        try {
            readTeletext(storeOf(c.page), false, comma, "14/03/26", berlinNoon(2026, 3, 14),
                         fields.sink());
            ADD_FAILURE() << "no TeletextError";
        } catch (const TeletextError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
        // Comparing with all() of a fresh object covers each recorded field at once, the valid
        // dollar row included.
        EXPECT_EQ(fields.all(), Fields().all());
    }
}

// A rate is a plain positive decimal from 0.0001 to below 10,000,000; any
// other number on the page refuses the page before a field changes, the
// rows before it included.
TEST(TeletextReader, AnImplausibleRateChangesNothing) {
    struct Case {
        const char *name;
        QByteArray keyword;
        QByteArray rate;
        QString message;
    };
    // The order of the checks shows in the messages. "1E39" is reported as out of range, while
    // "1e3", which is within the bounds, is reported as not a plain decimal. Zero and negative
    // rates get their own message instead of the range one. The text quoted is the one after
    // rewriting, so "0.5E+0001" appears as "0,5E+0001".
    const Case cases[] = {
        {"below 0.0001", "CORONA NORVEGESE", "0,0000999",
         "The teletext page's rate for NOK is out of range: 0,0000999"},
        {"10,000,000", "DOLLARO USA", "10000000",
         "The teletext page's rate for USD is out of range: 10000000"},
        {"an exponent beyond the bounds", "CORONA NORVEGESE", "1E39",
         "The teletext page's rate for NOK is out of range: 1E39"},
        {"an exponent within the bounds", "STERLINA", "1e3",
         "The teletext page's rate for GBP is not a plain decimal: 1e3"},
        {"an exponent rewritten among the leading characters", "STERLINA", "0.5E+0001",
         "The teletext page's rate for GBP is not a plain decimal: 0,5E+0001"},
        {"a plus sign", "FRANCO SVIZZERO", "+1,6",
         "The teletext page's rate for CHF is not a plain decimal: +1,6"},
        {"zero", "FRANCO SVIZZERO", "0,00",
         "The teletext page's rate for CHF is not a positive number: '0,00'"},
        {"a negative rate", "FRANCO SVIZZERO", "-1,6",
         "The teletext page's rate for CHF is not a positive number: '-1,6'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture with one row again below it: the last row of a keyword counts.
        const QByteArray page =
            test::testData("teletext_page.txt") + pageLine(c.keyword, 21, c.rate);
        Fields fields;
        try {
            // The fixture is valid by itself, as the test reading it shows, so the one added row
            // must be what refuses the page.
            readTeletext(storeOf(page), false, comma, "14/03/99", march14th1999, fields.sink());
            ADD_FAILURE() << "no TeletextError";
        } catch (const TeletextError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_EQ(fields.all(), Fields().all());
    }
}

// An out-of-range rate refuses the page even behind a rate that is no number,
// which alone would keep the rows before it.
TEST(TeletextReader, AnImplausibleRateIsFoundBeforeARateThatIsNoNumber) {
    // The franc comes before the crown on the page and in the order of writing. A reader that
    // checked and wrote row by row would fail at "n.d." with the dollar already written.
    const QByteArray page = pageLine("DOLLARO USA", 21, "1,1") +
                            pageLine("FRANCO SVIZZERO", 21, "n.d.") +
                            pageLine("CORONA NORVEGESE", 21, "1e39");
    Fields fields;
    EXPECT_THROW(
        readTeletext(storeOf(page), false, comma, "14/03/99", march14th1999, fields.sink()),
        TeletextError);
    EXPECT_EQ(fields.all(), Fields().all());
}

TEST(QuotesReader, ReadsLinesByPosition) {
    struct Case {
        const char *name;
        QByteArray document;
        bool dotNotation;
        Expected expected;
    };
    const QByteArray quotes = test::testData("quotes.txt");
    const Case cases[] = {
        {"dot notation", quotes, true, {"1.17", "0.70", "132", "2000", "1.6", "8.8", "05.01.1999"}},
        {"comma notation keeps the text",
         quotes,
         false,
         {"1,17", "0,70", "132", "2000", "1,6", "8,8", "05.01.1999"}},
        {"only commas among the first six characters",
         "1,2,3,4,5\n12345,6\n123456,7",
         true,
         {"1.2.3.4,5", "12345.6", "123456,7", "old peso", "old franc", "old crown", "old date"}},
        {"the date line is not rewritten",
         "1\n2\n3\n4\n5\n6\n05,01,99",
         true,
         {"1", "2", "3", "4", "5", "6", "05,01,99"}},
        {"a short file leaves the missing fields",
         "1,17\n0,70\n132\n",
         true,
         {"1.17", "0.70", "132", "old peso", "old franc", "old crown", "old date"}},
        {"an empty line empties its field",
         "1,17\n\n132\n\n\n\n\n",
         false,
         {"1,17", "", "132", "", "", "", ""}},
        {"an empty document changes nothing",
         "",
         true,
         {"old dollar", "old pound", "old yen", "old peso", "old franc", "old crown", "old date"}},
        {"lines after the date are ignored",
         "1\n2\n3\n4\n5\n6\n7\n8",
         false,
         {"1", "2", "3", "4", "5", "6", "7"}},
        {"bytes read as Latin-1",
         "1\n2\n3\n4\n5\n6\n05 gen\xe9",
         false,
         {"1", "2", "3", "4", "5", "6", QString::fromLatin1("05 gen\xe9")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The store is built anew for each case and is not const, because the reader may write
        // into it. A shared store would hand one case's rewritten rates to the next.
        LineStore store = storeOf(c.document);
        Fields fields;
        readQuotesRewritingStore(store, c.dotNotation, march14th1999, fields.sink());
        expectFields(fields, c.expected);
    }
}

TEST(QuotesReader, DotNotationWritesTheRatesBackIntoTheStore) {
    LineStore store = storeOf(test::testData("quotes.txt"));
    Fields fields;
    readQuotesRewritingStore(store, true, march14th1999, fields.sink());
    // Unlike the fields of a teletext page, these texts are not converted, so "0.70" keeps its
    // trailing zero.
    const QByteArray expected[] = {"1.17", "0.70", "132", "2000", "1.6", "8.8", "05.01.1999"};
    // The count is asserted first, so that the loop does not ask for a line the store lacks. It
    // also shows that rewriting replaces lines and adds none.
    ASSERT_EQ(store.count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(store.line(i), expected[i]) << "line " << i;
}

// The date is bounded: 64 characters are read, a longer line is no date and
// stops the read before any field or the store changes.
TEST(QuotesReader, ADateLongerThan64CharactersChangesNothing) {
    const QByteArray rates = "1,17\n0,70\n132\n2000\n1,6\n8,8\n";
    // The limit itself is still accepted. A run of letters is no day either, so the comparison
    // with today cannot be what refuses the longer lines below.
    const QByteArray longest(64, 'd');
    LineStore store = storeOf(rates + longest + "\n");
    Fields fields;
    readQuotesRewritingStore(store, true, march14th1999, fields.sink());
    expectFields(fields,
                 {"1.17", "0.70", "132", "2000", "1.6", "8.8", QString::fromLatin1(longest)});

    // 65 is the first length refused. The mebibyte checks that the message gives the full length
    // of a line far past the limit and not a capped count.
    for (const qsizetype length : {65, 1 << 20}) {
        SCOPED_TRACE(length);
        const QByteArray document = rates + QByteArray(length, 'd') + "\n";
        LineStore tooLong = storeOf(document);
        Fields untouched;
        try {
            readQuotesRewritingStore(tooLong, true, march14th1999, untouched.sink());
            ADD_FAILURE() << "no error";
        } catch (const QuotesError &error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("The date in the quotes file is %1 characters long; a date "
                                     "has at most 64")
                          .arg(length));
        }
        EXPECT_EQ(untouched.all(), Fields().all());
        EXPECT_EQ(tooLong.line(0), "1,17"); // not rewritten for dot notation
    }
}

// A rate line within the bounds, or one that is no number, is written as the
// file gives it: an exponent or a sign included, since the field shows the
// text and the conversion reads it later.
TEST(QuotesReader, RatesWithinTheBoundsAreWrittenAsGiven) {
    struct Case {
        const char *name;
        QByteArray document;
        bool dotNotation;
        Expected expected;
    };
    // In numbers, "1,2E3" is 1200, "1.2e-3" is 0.0012 and "999,9e4" is 9,999,000, all inside the
    // bounds. "00000,00010" is exactly 0.0001, so leading and trailing zeros do not matter. The
    // teletext reader refuses exponents and plus signs, but here they pass, and dot notation
    // changes nothing but the comma. Texts such as "inf", "nan" and "0x10" count as no number, so
    // no bound applies to them.
    const Case cases[] = {
        {"the bounds",
         "0,0001\n0.0001\n9999999,99\n9999999.99\n00000,00010\n5",
         false,
         {"0,0001", "0.0001", "9999999,99", "9999999.99", "00000,00010", "5", "old date"}},
        {"an exponent or a sign within the bounds",
         "1,2E3\n1.2e-3\n+5\n 7 \n1e6\n999,9e4",
         false,
         {"1,2E3", "1.2e-3", "+5", " 7 ", "1e6", "999,9e4", "old date"}},
        {"an exponent within the bounds with dot notation",
         "1,2E3\n1.2e-3\n+5\n 7 \n1e6\n999,9e4",
         true,
         {"1.2E3", "1.2e-3", "+5", " 7 ", "1e6", "999.9e4", "old date"}},
        {"text that is no number",
         "n.d.\ninf\nnan\n0x10\n1,2.5\n1 000",
         false,
         {"n.d.", "inf", "nan", "0x10", "1,2.5", "1 000", "old date"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LineStore store = storeOf(c.document);
        Fields fields;
        readQuotesRewritingStore(store, c.dotNotation, march14th1999, fields.sink());
        expectFields(fields, c.expected);
    }
}

// A rate line that reads as a number, with a decimal comma or dot, exponent
// or not, and lies outside 0.0001 .. 10,000,000 refuses the file before the
// store or a field changes.
TEST(QuotesReader, ARateOutsideTheBoundsChangesNothing) {
    // This line breaks two rules, the range and the length of 16 characters. The expected message
    // is the one about the range, so that check comes first.
    const QByteArray longest(1 << 20, '9');
    struct Case {
        const char *name;
        int line;
        QByteArray rate;
        QString message;
    };
    // The length limit concerns rates whose value is acceptable: "0,705455000000000" has 17
    // characters, and blanks count too, so "  0,7054550000000" also has 17. A long text is
    // shortened in the message, here to 63 digits and an ellipsis, which makes 64 characters.
    // "1e5000" must be reported as out of range although it overflows when it is read, and not
    // pass as text that is no number.
    const Case cases[] = {
        {"below 0.0001, comma", 0, "0,00009999",
         "The quotes file's rate for USD is out of range: 0,00009999"},
        {"below 0.0001, dot", 0, "0.00009999",
         "The quotes file's rate for USD is out of range: 0.00009999"},
        {"10,000,000", 1, "10000000", "The quotes file's rate for GBP is out of range: 10000000"},
        {"an exponent above", 2, "1,2E8", "The quotes file's rate for JPY is out of range: 1,2E8"},
        {"an exponent below", 2, "1.2e-5",
         "The quotes file's rate for JPY is out of range: 1.2e-5"},
        {"the peso", 3, "1e39", "The quotes file's rate for COP is out of range: 1e39"},
        {"beyond what a long double holds", 4, "1e5000",
         "The quotes file's rate for CHF is out of range: 1e5000"},
        {"the crown", 5, "1e39", "The quotes file's rate for NOK is out of range: 1e39"},
        {"zero", 5, "0", "The quotes file's rate for NOK is not a positive number: '0'"},
        {"a negative rate", 5, "-5",
         "The quotes file's rate for NOK is not a positive number: '-5'"},
        {"a rate of 17 characters", 1, "0,705455000000000",
         "The quotes file's rate for GBP is longer than 16 characters: 0,705455000000000"},
        {"a rate within the bounds with blanks around", 1, "  0,7054550000000",
         "The quotes file's rate for GBP is longer than 16 characters:   0,7054550000000"},
        {"a line of a mebibyte", 0, longest,
         "The quotes file's rate for USD is out of range: " + QString(63, QLatin1Char('9')) +
             QChar(0x2026)},
    };
    for (const Case &c : cases) {
        // Both notations expect the same message. The rate is thus quoted as the file has it,
        // before any comma is rewritten.
        for (const bool dotNotation : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dotNotation ? ", dot notation" : ""));
            // One line of a valid file is exchanged, so the other lines give no reason for a
            // refusal.
            QList<QByteArray> lines = test::testData("quotes.txt").split('\n');
            lines[c.line] = c.rate;
            LineStore store = storeOf(lines.join('\n'));
            Fields fields;
            try {
                readQuotesRewritingStore(store, dotNotation, march14th1999, fields.sink());
                ADD_FAILURE() << "no QuotesError";
            } catch (const QuotesError &error) {
                EXPECT_EQ(error.message(), c.message);
            }
            EXPECT_EQ(fields.all(), Fields().all());
            EXPECT_EQ(store.line(c.line == 0 ? 1 : 0), c.line == 0 ? "0,70" : "1,17");
        }
    }
}

// The date line is free text: only a DD.MM.YYYY day after today (blanks
// around it aside) refuses the file.
TEST(QuotesReader, ADayAfterTodayChangesNothing) {
    const QByteArray rates = "1,17\n0,70\n132\n2000\n1,6\n8,8\n";
    struct Case {
        const char *date;
        const char *refusedAs; // nullptr when the line is written as it is
    };
    // Today is 14.03.1999, so the 15th still passes as tomorrow and the 16th is the first day
    // refused. Text after the day, another order of its parts, a day the calendar lacks and single
    // digits all make the line free text, even with the year 2099. The message quotes the day
    // without the blanks around it.
    const Case cases[] = {
        {"15.03.1999", nullptr},           {"16.03.1999", "16.03.1999"},
        {"01.01.2099", "01.01.2099"},      {" 01.01.2099 ", "01.01.2099"},
        {"01.01.2099 (planned)", nullptr}, {"2099-01-01", nullptr},
        {"31.02.2099", nullptr},           {"1.1.2099", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        LineStore store = storeOf(rates + c.date);
        Fields fields;
        if (!c.refusedAs) {
            // An accepted line reaches the field unchanged, and nothing is completed or trimmed as
            // on a teletext page.
            readQuotesRewritingStore(store, true, march14th1999, fields.sink());
            EXPECT_EQ(fields.date, QString::fromLatin1(c.date));
            continue;
        }
        try {
            readQuotesRewritingStore(store, true, march14th1999, fields.sink());
            ADD_FAILURE() << "no QuotesError";
        } catch (const QuotesError &error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("The quotes file's day %1 is after today").arg(c.refusedAs));
        }
        EXPECT_EQ(fields.all(), Fields().all());
        // Dot notation is on, so the comma still in the store shows that the day was checked
        // before the rates were rewritten.
        EXPECT_EQ(store.line(0), "1,17");
    }
}

} // namespace
} // namespace solvano
