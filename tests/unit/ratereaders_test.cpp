// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/linestore.h"
#include "core/ratereaders.h"
#include "core/sources.h"
#include "platform/errors.h"
#include "support/qt_printers.h"
#include "support/recorded_fields.h"
#include "support/test_data.h"

#include <gtest/gtest.h>
#include <optional>

namespace solvano {

void PrintTo(RateField field, std::ostream *out) {
    *out << static_cast<int>(field);
}

namespace {

const QChar comma = QLatin1Char(',');
const QChar dot = QLatin1Char('.');

LineStore storeOf(const QByteArray &document) {
    LineStore store;
    store.append(document);
    return store;
}

// A 40-column teletext line: `label` from column 2, `value` from `column`.
QByteArray pageLine(const QByteArray &label, int column = 0, const QByteArray &value = {}) {
    QByteArray line = ' ' + label;
    if (column > 0) {
        line = line.leftJustified(column - 1, ' ', true);
        line += value;
    }
    return line.leftJustified(40, ' ') + "\r\n";
}

using Fields = test::RecordedFields;

struct Expected {
    QString dollar, pound, yen, peso, franc, crown, date;
};

void expectFields(const Fields &fields, const Expected &expected) {
    EXPECT_EQ(fields.rates[RateField::Dollar], expected.dollar);
    EXPECT_EQ(fields.rates[RateField::Pound], expected.pound);
    EXPECT_EQ(fields.rates[RateField::Yen], expected.yen);
    EXPECT_EQ(fields.rates[RateField::Peso], expected.peso);
    EXPECT_EQ(fields.rates[RateField::Franc], expected.franc);
    EXPECT_EQ(fields.rates[RateField::Crown], expected.crown);
    EXPECT_EQ(fields.date, expected.date);
}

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
        readTeletext(page, c.dotNotation, c.separator, "14/03/99", fields.sink());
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        EXPECT_THROW(readTeletext(page, c.dotNotation, c.separator, "14/03/99", fields.sink()),
                     ConvertError);
        expectFields(fields, {"old dollar", "old pound", "old yen", "old peso", "old franc",
                              "old crown", "old date"});
    }
}

TEST(TeletextReader, BadRateKeepsEarlierRowsAndSkipsTheRest) {
    const LineStore page =
        storeOf(pageLine("DOLLARO USA", 21, "1,1712") + pageLine("STERLINA", 21, "0,7098") +
                pageLine("YEN", 19, "  132,80") + pageLine("FRANCO SVIZZERO", 21, "n.d.") +
                pageLine("CORONA NORVEGESE", 21, "8,855") + pageLine("BANCA D'ITALIA") +
                pageLine("") + pageLine("", 21, "05/01/99"));
    Fields fields;
    try {
        readTeletext(page, false, comma, "14/03/99", fields.sink());
        ADD_FAILURE() << "no ConvertError";
    } catch (const ConvertError &error) {
        EXPECT_EQ(error.message(), "'n,d,     ' is not a valid floating point value");
    }
    expectFields(fields,
                 {"1,1712", "0,7098", "132,8", "old peso", "old franc", "old crown", "old date"});
}

TEST(TeletextReader, RowRules) {
    struct Case {
        const char *name;
        QByteArray page;
        Expected expected;
    };
    const QByteArray others =
        pageLine("FRANCO SVIZZERO", 21, "1,6") + pageLine("CORONA NORVEGESE", 21, "8,8");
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
         pageLine("STERLINA", 21, "0.5E+0001"),
         {"old dollar", "5", "old yen", "old peso", "old franc", "old crown", "old date"}},
        {"the keyword anywhere in the line",
         pageLine("xxDOLLARO USAxx", 21, "2"),
         {"2", "old pound", "old yen", "old peso", "old franc", "old crown", "old date"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        readTeletext(storeOf(c.page), false, comma, "14/03/99", fields.sink());
        expectFields(fields, c.expected);
    }
}

TEST(TeletextReader, RatesThatDoNotConvert) {
    struct Case {
        const char *name;
        QByteArray line;
    };
    const Case cases[] = {
        {"line ends before the column", " DOLLARO USA\r\n"},
        {"blank rate", pageLine("DOLLARO USA", 21, "         ")},
        {"a dot after the sixth character stays a dot", pageLine("DOLLARO USA", 21, "123456.7")},
        {"thousands separator", pageLine("DOLLARO USA", 21, "1.234,5")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        EXPECT_THROW(readTeletext(storeOf(c.line), false, comma, "14/03/99", fields.sink()),
                     ConvertError);
    }
}

TEST(TeletextReader, Date) {
    struct Case {
        const char *name;
        QByteArray page;
        QString today;
        QString date;
    };
    const QByteArray bank = pageLine("BANCA D'ITALIA");
    const QByteArray gap = pageLine("");
    const Case cases[] = {
        {"1999", bank + gap + pageLine("", 21, "05/01/99"), "14/03/99", "05.01.1999  "},
        {"2000s", bank + gap + pageLine("", 21, "05/01/00"), "14/03/04", "05.01.2004  "},
        {"columns 31 and 32 follow the year", bank + gap + pageLine("", 21, "05/01/99  AB"),
         "14/03/99", "05.01.1999AB"},
        {"other decades keep the page's year", bank + gap + pageLine("", 21, "05/01/15"),
         "14/03/2015", "05.01.15    "},
        {"the last keyword line wins",
         bank + gap + pageLine("", 21, "01/01/98") + bank + gap + pageLine("", 21, "05/01/99"),
         "14/03/99", "05.01.1999  "},
        {"no slash completes the first four characters", bank + gap + pageLine("", 21, "5-1-99"),
         "14/03/99", "199999      "},
        {"too few characters after the last slash", bank + gap + " x                  05/01/99",
         "14/03/99", "05.01.99"},
        {"today shorter than eight characters", bank + gap + pageLine("", 21, "05/01/99"), "1/3/99",
         "05.01.99    "},
        {"date line shorter than column 21", bank + gap + " short\r\n", "14/03/99", ""},
        {"no line two below", bank + gap, "14/03/99", ""},
        {"no keyword keeps the date",
         pageLine("BANCA D'Italia") + gap + pageLine("", 21, "05/01/99"), "14/03/99", "old date"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        readTeletext(storeOf(c.page), false, comma, c.today, fields.sink());
        EXPECT_EQ(fields.date, c.date);
    }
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
        LineStore store = storeOf(c.document);
        Fields fields;
        readQuotesRewritingStore(store, c.dotNotation, fields.sink());
        expectFields(fields, c.expected);
    }
}

TEST(QuotesReader, DotNotationWritesTheRatesBackIntoTheStore) {
    LineStore store = storeOf(test::testData("quotes.txt"));
    Fields fields;
    readQuotesRewritingStore(store, true, fields.sink());
    const QByteArray expected[] = {"1.17", "0.70", "132", "2000", "1.6", "8.8", "05.01.1999"};
    ASSERT_EQ(store.count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(store.line(i), expected[i]) << "line " << i;
}

// The date is bounded: 64 characters are read, a longer line is no date and
// stops the read before any field or the store changes.
TEST(QuotesReader, ADateLongerThan64CharactersChangesNothing) {
    const QByteArray rates = "1,17\n0,70\n132\n2000\n1,6\n8,8\n";
    const QByteArray longest(64, 'd');
    LineStore store = storeOf(rates + longest + "\n");
    Fields fields;
    readQuotesRewritingStore(store, true, fields.sink());
    expectFields(fields,
                 {"1.17", "0.70", "132", "2000", "1.6", "8.8", QString::fromLatin1(longest)});

    for (const qsizetype length : {65, 1 << 20}) {
        SCOPED_TRACE(length);
        const QByteArray document = rates + QByteArray(length, 'd') + "\n";
        LineStore tooLong = storeOf(document);
        Fields untouched;
        try {
            readQuotesRewritingStore(tooLong, true, untouched.sink());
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

} // namespace
} // namespace solvano
