// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/boundedtext.h"
#include "core/currencies/currency.h"
#include "core/documents/ecbreader.h"
#include "core/documents/historyxml.h"
#include "core/documents/linestore.h"
#include "core/documents/ratereaders.h"
#include "support/qt_printers.h"
#include "support/recorded_fields.h"
#include "support/test_data.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace solvano {
namespace {

QByteArray envelope(const QByteArray &days) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
           "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
           "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
           "\t<Cube>\n" +
           days + "\t</Cube>\n</gesmes:Envelope>\n";
}

// `time` is pasted in as it is, so a test can pass something that is no date. `rates` may hold any
// markup, such as a Cube of another namespace.
QByteArray day(const QByteArray &time, const QByteArray &rates) {
    return "\t\t<Cube time='" + time + "'>\n" + rates + "\t\t</Cube>\n";
}

// Nothing is escaped: an apostrophe, an ampersand or a "<" in the value would break the XML
// instead of testing the rate.
QByteArray rate(const QByteArray &currency, const QByteArray &value) {
    return "\t\t\t<Cube currency='" + currency + "' rate='" + value + "'/>\n";
}

// The sample's five rates with a few others around them.
QByteArray sampleRates(const QByteArray &gbp = "0.87815") {
    // A null `gbp` leaves the element out altogether, which is how the tests make a document
    // without that rate; an empty but non-null one would still write the element, with an empty
    // rate. DKK and ZAR have no field of their own.
    return rate("USD", "1.1734") + rate("JPY", "182.41") + rate("DKK", "7.4689") +
           (gbp.isNull() ? QByteArray() : rate("GBP", gbp)) + rate("CHF", "0.9352") +
           rate("NOK", "11.8125") + rate("ZAR", "19.9860");
}

using Fields = test::RecordedFields;

// The newest day a document may carry follows Frankfurt's calendar, so the clock is given in that
// zone.
QDateTime berlin(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

// The evening the sample's day, 15 December 2026, was published.
const QDateTime sampleEvening = berlin(2026, 12, 15, 17, 0);

// The document goes in as one piece with its line breaks, whatever their kind.
LineStore storeOf(const QByteArray &document) {
    LineStore lines;
    lines.append(document);
    return lines;
}

// The separator affects how a rate is written into a field, not how the document is read: the
// ECB's decimal dot is expected under both, and a decimal comma is refused under both.
const QChar separators[] = {QLatin1Char(','), QLatin1Char('.')};

// "1,5" with a comma system's separator, "1.5" with a dot system's.
QStringList withSeparator(QStringList texts, QChar separator) {
    // Replaces every comma in a text, which is harmless for the date and for "old peso", as
    // neither has one.
    for (QString &text : texts)
        text.replace(QLatin1Char(','), separator);
    return texts;
}

// In the order of Fields::all(): USD, GBP, JPY, the peso, CHF, NOK and the day. "old peso" is what
// the recorder holds when nobody writes that field, so it also shows that readEcb left it alone.
const QStringList sampleFields = {"1,1734", "0,87815", "182,41",    "old peso",
                                  "0,9352", "11,8125", "15.12.2026"};

TEST(EcbReader, ReadsTheNewestDayOfTheEcbNamespace) {
    struct Case {
        const char *name;
        QByteArray document;
    };
    // Wrong sources carry telling values: the other namespace has a 9, the older day a GBP of 0.9
    // and a USD of 1.2 placed ahead of the sample's own. If one of them were taken, the field
    // would show which rule broke. The expected fields are the same for each document, so quotes,
    // attribute order, comments and line breaks must make no difference.
    const Case cases[] = {
        {"the ECB's sample", test::testData("eurofxref-daily.xml")},
        {"double quotes, reordered, comments, CRLF and blanks",
         "<?xml version=\"1.0\"?>\r\n<!-- mirror -->\r\n"
         "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\"\r\n"
         "    xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\r\n"
         "<Cube><Cube   time = \"2026-12-15\" >\r\n"
         "  <Cube rate=\"11.8125\" currency=\"NOK\"/><!-- crown -->\r\n"
         "  <Cube rate=\"0.9352\" currency=\"CHF\" />\r\n"
         "  <Cube currency=\"JPY\"\r\n      rate=\"182.41\"/>\r\n"
         "  <Cube currency=\"GBP\" rate=\"0.87815\"></Cube>\r\n"
         "  <Cube currency=\"USD\" rate=\"1.1734\"/>\r\n"
         "</Cube></Cube></gesmes:Envelope>"},
        {"a Cube outside the ECB namespace is ignored",
         envelope("\t\t<x:Cube xmlns:x='urn:other' time='1999-01-04'>" + rate("GBP", "9") +
                  "</x:Cube>\n" +
                  day("2026-12-15",
                      "<x:Cube xmlns:x='urn:other' currency='USD' rate='9'/>\n" + sampleRates()))},
        {"of two days the newest counts, listed first",
         envelope(day("2026-12-15", sampleRates()) +
                  day("2026-12-14", rate("USD", "1.2") + sampleRates("0.9")))},
        {"of two days the newest counts, listed last",
         envelope(day("2026-12-14", rate("USD", "1.2") + sampleRates("0.9")) +
                  day("2026-12-15", sampleRates()))},
    };
    for (const Case &c : cases) {
        for (QChar separator : separators) {
            // Narrowing to char loses nothing here, since both separators are ASCII.
            SCOPED_TRACE(std::string(c.name) + ", separator " + char(separator.unicode()));
            Fields fields;
            readEcb(storeOf(c.document), separator, sampleEvening, fields.sink());
            EXPECT_EQ(fields.all(), withSeparator(sampleFields, separator));
        }
    }
}

// Today's rates and the history are one reading of the ECB's XML: the
// 90-day feed, oldest day last, gives its newest day to both.
TEST(EcbReader, TodaysRatesAreTheHistorysNewestDay) {
    const QByteArray feed = test::testData("eurofxref-hist-90d-2013.xml");
    // Both readers get the same bytes and the same clock, one as a byte array and the other
    // through a LineStore, so a difference can come only from the reading.
    const HistoryDocument history = readHistoryXml(feed, sampleEvening);
    // The history holds its days oldest first, the reverse of the feed, so the newest is at the
    // back. The reference points into `history`, which has to outlive it.
    const HistoryDay &newest = history.days.back();
    QMap<QString, QString> others;
    RateSink sink;
    QString date;
    sink.setRate = [&](const QString &code, const QString &value) {
        // Currencies with a field are left out of the comparison because readEcb rewrites their
        // numbers, dropping trailing zeros for instance, while the history keeps the document's
        // text.
        if (!rateFieldOf(code))
            others.insert(code, value);
    };
    sink.setDate = [&](const QString &text) { date = text; };
    readEcb(storeOf(feed), QLatin1Char('.'), sampleEvening, sink);

    // The day reaches the sink as text in the form the rates window shows, so the history's date
    // is formatted to match.
    EXPECT_EQ(date, newest.day.toString(QStringLiteral("dd.MM.yyyy")));
    // Without this the loop below could compare nothing and still pass.
    ASSERT_FALSE(others.isEmpty());
    for (const HistoryRate &rate : newest.rates) {
        const QString code = history.codes[rate.currency];
        // The history may list codes that were not collected above, so the check covers those
        // found in both.
        if (others.contains(code)) {
            EXPECT_EQ(others[code], QString::fromLatin1(rate.text.view())) << code.toStdString();
        }
    }
}

// Only the currencies the program knows without a fixed rate reach the
// sink, as the ECB writes them; a rate the program cannot use of a currency
// it does not take (the lev, the rouble) refuses nothing, and the peso's
// field is never the ECB's.
TEST(EcbReader, CurrenciesWithoutAFieldAsWritten) {
    QList<QPair<QString, QString>> others;
    Fields fields;
    RateSink sink = fields.sink();
    // The capture copies the recorder's own function before the assignment replaces it. Calling
    // sink.setRate inside the lambda instead would call the lambda itself without end.
    sink.setRate = [&, fieldRate = sink.setRate](const QString &code, const QString &value) {
        if (rateFieldOf(code))
            fieldRate(code, value);
        else
            others.append({code, value});
    };
    // The unusable BGN and RUB rates must not stop the reading, COP must not arrive although its
    // rate is good, and "sek" is not taken for SEK. Of the two SEK entries the first counts.
    readEcb(
        storeOf(envelope(day("2026-12-15", sampleRates() + rate("BGN", "-1") + rate("RUB", "x") +
                                               rate("COP", "4500") + rate("sek", "1") +
                                               rate("SEK", "10.9455") + rate("SEK", "11")))),
        QLatin1Char(','), sampleEvening, sink);
    // ZAR keeps its final zero and its dot although the separator is a comma: rates without a
    // field are passed on as written. They arrive by code and not in the document's order, where
    // ZAR stands before SEK.
    EXPECT_EQ(others, (QList<QPair<QString, QString>>{
                          {"DKK", "7.4689"}, {"SEK", "10.9455"}, {"ZAR", "19.9860"}}));
}

// Rates with a field are normalised before they are written, unlike those without one.
TEST(EcbReader, RatesAreWrittenInTheGeneralFormat) {
    LineStore lines;
    // Blanks and needless zeros at either end go, ".5" gains its leading zero, and the dot becomes
    // the separator. 1234567.12345679 is exactly 16 characters, the longest allowed, and keeps all
    // its digits. The day is almost a year before `sampleEvening`: an old day is no fault.
    lines.append(envelope(day("2026-01-02", rate("USD", " 1.10000") + rate("GBP", "0.1") +
                                                rate("JPY", "0182.4100") + rate("CHF", ".5") +
                                                rate("NOK", "1234567.12345679"))));
    Fields fields;
    readEcb(lines, QLatin1Char(','), sampleEvening, fields.sink());
    EXPECT_EQ(fields.all(), QStringList({"1,1", "0,1", "182,41", "old peso", "0,5",
                                         "1234567,12345679", "02.01.2026"}));
}

// A rate is a plain decimal from 0.0001 to below 10,000,000 units per euro;
// the bounds themselves and the day after today in Frankfurt are accepted.
TEST(EcbReader, RatesAtTheBoundsAndTheGraceDayAreRead) {
    LineStore lines;
    // 9999999.99999999 meets two limits at once: with 16 characters it is the largest number of
    // that length below the upper bound. "00000.00010" equals the lower bound and is judged by its
    // value, not by its zeros. The day is one after `sampleEvening`, the last one accepted.
    lines.append(envelope(day("2026-12-16", rate("USD", "0.0001") + rate("GBP", "9999999.99") +
                                                rate("JPY", "00000.00010") + rate("CHF", "5.") +
                                                rate("NOK", "9999999.99999999"))));
    Fields fields;
    readEcb(lines, QLatin1Char(','), sampleEvening, fields.sink());
    EXPECT_EQ(fields.all(), QStringList({"0,0001", "9999999,99", "0,0001", "old peso", "5",
                                         "9999999,99999999", "16.12.2026"}));
}

// Nothing is written unless all five rates and the day are good.
TEST(EcbReader, AFaultyDocumentNamesTheFaultAndChangesNothing) {
    struct Case {
        const char *name;
        QByteArray document;
        QString message; // a prefix of the message
    };
    // Several rows fix the order of the checks. A day after today is named before a bad rate in
    // it. For a rate, "not positive" comes before the range, as with -1e39, and the range before
    // the length, so a long text just below 0.0001 is out of range and not too long. A rate
    // missing from the newest day is not filled in from an older one. The document cut by 12 bytes
    // ends inside its last closing tag, after every rate and the day, so nothing may be written
    // before the XML has been read to its end.
    const Case cases[] = {
        {"no GBP", envelope(day("2026-12-15", sampleRates(QByteArray()))),
         "The ECB document has no rate for GBP"},
        {"a rate that is not a number", envelope(day("2026-12-15", sampleRates("abc"))),
         "The ECB document's rate for GBP is not a positive number: 'abc'"},
        {"a negative rate", envelope(day("2026-12-15", sampleRates("-1"))),
         "The ECB document's rate for GBP is not a positive number: '-1'"},
        {"a zero rate", envelope(day("2026-12-15", sampleRates("0.0"))),
         "The ECB document's rate for GBP is not a positive number: '0.0'"},
        {"a decimal comma", envelope(day("2026-12-15", sampleRates("0,87815"))),
         "The ECB document's rate for GBP is not a positive number: '0,87815'"},
        {"infinity", envelope(day("2026-12-15", sampleRates("inf"))),
         "The ECB document's rate for GBP is not a positive number: 'inf'"},
        {"not a number", envelope(day("2026-12-15", sampleRates("nan"))),
         "The ECB document's rate for GBP is not a positive number: 'nan'"},
        {"hexadecimal", envelope(day("2026-12-15", sampleRates("0x1p-1"))),
         "The ECB document's rate for GBP is not a positive number: '0x1p-1'"},
        {"a negative rate beyond the bounds", envelope(day("2026-12-15", sampleRates("-1e39"))),
         "The ECB document's rate for GBP is not a positive number: '-1e39'"},
        {"below 0.0001", envelope(day("2026-12-15", sampleRates("0.00009999"))),
         "The ECB document's rate for GBP is out of range: 0.00009999"},
        {"below 0.0001 by a digit no long double keeps",
         envelope(day("2026-12-15", sampleRates("0.0000999999999999999999999"))),
         "The ECB document's rate for GBP is out of range: 0.0000999999999999999999999"},
        {"10,000,000", envelope(day("2026-12-15", sampleRates("10000000"))),
         "The ECB document's rate for GBP is out of range: 10000000"},
        {"above 10,000,000", envelope(day("2026-12-15", sampleRates("12345678.123456789"))),
         "The ECB document's rate for GBP is out of range: 12345678.123456789"},
        {"an exponent beyond the bounds", test::testData("eurofxref-nok-1e39.xml"),
         "The ECB document's rate for NOK is out of range: 1e39"},
        {"beyond what a long double holds", envelope(day("2026-12-15", sampleRates("1e5000"))),
         "The ECB document's rate for GBP is out of range: 1e5000"},
        {"an exponent within the bounds", envelope(day("2026-12-15", sampleRates("1e3"))),
         "The ECB document's rate for GBP is not a plain decimal: 1e3"},
        {"a negative exponent within the bounds", envelope(day("2026-12-15", sampleRates("1E-1"))),
         "The ECB document's rate for GBP is not a plain decimal: 1E-1"},
        {"a plus sign", envelope(day("2026-12-15", sampleRates("+.5"))),
         "The ECB document's rate for GBP is not a plain decimal: +.5"},
        {"GBP only outside the ECB namespace",
         envelope(day("2026-12-15", "<Cube xmlns='urn:other' currency='GBP' rate='0.8'/>" +
                                        sampleRates(QByteArray()))),
         "The ECB document has no rate for GBP"},
        {"GBP only in a later day",
         envelope(day("2026-12-15", sampleRates(QByteArray())) + day("2026-12-14", sampleRates())),
         "The ECB document has no rate for GBP"},
        {"a currency without a field out of range",
         envelope(day("2026-12-15", sampleRates() + rate("SEK", "0.00001"))),
         "The ECB document's rate for SEK is out of range: 0.00001"},
        // No rate is longer than 16 characters: a longer one would fill every
        // label, tip and save it reaches.
        {"a rate of 17 characters", envelope(day("2026-12-15", sampleRates("0.87815000000000000"))),
         "The ECB document's rate for GBP is longer than 16 characters: 0.87815000000000000"},
        {"a currency without a field of 58 characters",
         envelope(day("2026-12-15", sampleRates() + rate("SEK", "1." + QByteArray(55, '0') + "1"))),
         "The ECB document's rate for SEK is longer than 16 characters: 1.000"},
        {"a currency without a field of 60 KB",
         envelope(day("2026-12-15",
                      sampleRates() + rate("SEK", "1." + QByteArray(60 * 1024, '0') + "1"))),
         "The ECB document's rate for SEK is longer than 16 characters: 1.000"},
        // Beyond the bound on one piece of XML (xmlbounds.h).
        {"a currency without a field of 8 MiB",
         envelope(
             day("2026-12-15", sampleRates() + rate("SEK", "1." + QByteArray(8 << 20, '0') + "1"))),
         "The ECB document has a tag, text or comment longer than 64 KB (line 13)"},
        {"a currency without a field that is no number",
         envelope(day("2026-12-15", sampleRates() + rate("PLN", "x"))),
         "The ECB document's rate for PLN is not a positive number: 'x'"},
        {"no day", envelope(sampleRates()), "The ECB document has no day"},
        {"a day that is not a date", envelope(day("2026-02-30", sampleRates())),
         "The ECB document's day '2026-02-30' is not a date"},
        {"a day after today", envelope(day("2099-01-01", sampleRates())),
         "The ECB document's day 01.01.2099 is after today"},
        {"two days ahead of Frankfurt", envelope(day("2026-12-17", sampleRates())),
         "The ECB document's day 17.12.2026 is after today"},
        {"a day after today before a bad rate", envelope(day("2099-01-01", sampleRates("-1"))),
         "The ECB document's day 01.01.2099 is after today"},
        {"HTML",
         "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Moved</title></head>\n"
         "<body><p>Rates moved.<br></p></body></html>\n",
         "The ECB document is not XML: "},
        {"well-formed but not the ECB's", "<html><body><p>Maintenance</p></body></html>",
         "The ECB document has no day"},
        {"cut short after the rates", envelope(day("2026-12-15", sampleRates())).chopped(12),
         "The ECB document is not XML: "},
        {"an empty body", "", "The ECB document is empty"},
        {"only line breaks", "\r\n\n", "The ECB document is empty"},
    };
    for (const Case &c : cases) {
        for (QChar separator : separators) {
            SCOPED_TRACE(std::string(c.name) + ", separator " + char(separator.unicode()));
            Fields fields;
            // Taken before the reading, so that the comparison at the end of the round catches a
            // field written ahead of the fault.
            const QStringList before = fields.all();
            try {
                readEcb(storeOf(c.document), separator, sampleEvening, fields.sink());
                // Records the failure and goes on, so the fields are still compared when no error
                // came.
                ADD_FAILURE() << "no EcbError";
            } catch (const EcbError &error) {
                // Compares the beginning because the XML parser's own words follow "is not XML: ",
                // and because the rows with long rates give just the first characters of the
                // quote.
                EXPECT_TRUE(error.message().startsWith(c.message)) << error.what();
            }
            EXPECT_EQ(fields.all(), before);
        }
    }
}

// Long runs of empty lines reach the parser as one line break each, so
// that white space costs it nothing; a message still names the document's
// line, whatever the line breaks.
TEST(EcbReader, LongRunsOfEmptyLinesKeepTheirLineNumbers) {
    // LF, CRLF and a lone CR must each count as one line.
    for (const QByteArray &lineBreak : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        for (const int run : {10, 63, 64, 100, 100000}) {
            SCOPED_TRACE(std::to_string(run) + " empty lines");
            QByteArray document = "<a>" + lineBreak;
            for (int i = 0; i < run; ++i)
                document += lineBreak;
            document += "<b></a>" + lineBreak;
            // A second run behind the fault must not shift the line that is reported.
            for (int i = 0; i < run; ++i)
                document += lineBreak;
            Fields fields;
            try {
                readEcb(storeOf(document), QLatin1Char(','), sampleEvening, fields.sink());
                ADD_FAILURE() << "no EcbError";
            } catch (const EcbError &error) {
                // The line has to be the document's own, although the parser is given fewer line
                // breaks than the document has.
                EXPECT_TRUE(
                    error.message().contains(QStringLiteral("(line %1, column 7)").arg(run + 2)))
                    << error.what();
            }
        }
    }
    // Only line breaks, and a document after them.
    EXPECT_THROW(
        {
            try {
                Fields fields;
                // About a million line breaks and nothing else count as an empty document, not as
                // faulty XML.
                readEcb(storeOf(QByteArray(1 << 20, '\n')), QLatin1Char(','), sampleEvening,
                        fields.sink());
            } catch (const EcbError &error) {
                EXPECT_EQ(error.message(), "The ECB document is empty");
                // EXPECT_THROW checks just the type, so the message is compared here and the error
                // passed on to it.
                throw;
            }
        },
        EcbError);
    Fields fields;
    // One run lies inside the day's Cube after its last rate, the other behind the closing tag of
    // the envelope. Both are places where XML allows white space, so the document is read as
    // usual.
    readEcb(storeOf(envelope(day("2026-12-15", sampleRates() + QByteArray(100000, '\n'))) +
                    QByteArray(100000, '\n')),
            QLatin1Char(','), sampleEvening, fields.sink());
    // The day is the last entry of all(); finding it there shows that the reading went through to
    // the writing.
    EXPECT_EQ(fields.all().last(), "15.12.2026");
    // Before the declaration they are white space where none may be, short
    // runs and long ones alike.
    for (const int run : {10, 100000}) {
        try {
            // An XML declaration may stand only at the very start of a document. Shortening a run
            // must therefore not remove it entirely, or this document would be accepted.
            readEcb(storeOf(QByteArray(run, '\n') + envelope(day("2026-12-15", sampleRates()))),
                    QLatin1Char(','), sampleEvening, fields.sink());
            ADD_FAILURE() << "no EcbError";
        } catch (const EcbError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("(line %1, column").arg(run + 1)))
                << error.what();
        }
    }
}

// Frankfurt's calendar decides, whatever zone the clock is given in.
TEST(EcbReader, TheDayAfterTodayIsFrankfurts) {
    struct Case {
        const char *name;
        QDateTime now;
        QByteArray day;
        bool read;
    };
    // Two rows have the same document day, 17 December, and a clock that reads the 15th, yet end
    // differently. 23:30 UTC is 00:30 on the 16th in Frankfurt, so the 17th is tomorrow and is
    // read. 14:00 in Los Angeles is 23:00 on the 15th there, so the 17th is two days ahead and is
    // refused.
    const Case cases[] = {
        {"tomorrow in Frankfurt", sampleEvening, "2026-12-16", true},
        {"the day after tomorrow in Frankfurt", sampleEvening, "2026-12-17", false},
        {"UTC 23:30 is past midnight in Frankfurt",
         QDateTime(QDate(2026, 12, 15), QTime(23, 30), QTimeZone::utc()), "2026-12-17", true},
        {"Los Angeles afternoon is Frankfurt's same night",
         QDateTime(QDate(2026, 12, 15), QTime(14, 0),
                   QTimeZone(QByteArrayLiteral("America/Los_Angeles"))),
         "2026-12-17", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        // The sample's rates are all good, so the day alone decides whether the document is read.
        const LineStore lines = storeOf(envelope(day(c.day, sampleRates())));
        if (c.read) {
            readEcb(lines, QLatin1Char(','), c.now, fields.sink());
            // The document writes the day as 2026-12-16, the field shows it as 16.12.2026.
            EXPECT_EQ(fields.date, QDate::fromString(QString::fromLatin1(c.day), Qt::ISODate)
                                       .toString(QStringLiteral("dd.MM.yyyy")));
        } else {
            EXPECT_THROW(readEcb(lines, QLatin1Char(','), c.now, fields.sink()), EcbError);
            // A new recorder holds the starting texts, so being equal to it means that the refused
            // document wrote nothing.
            EXPECT_EQ(fields.all(), Fields().all());
        }
    }
}

// A message shows at most 64 characters of what the document wrote, however
// long the attribute or name (within the bound on one piece of XML).
TEST(EcbReader, MessagesQuoteAtMost64CharactersOfTheDocument) {
    // 60 KB stays below the 64 KB allowed for one piece of XML. A longer value would be refused
    // for its size before the day or the rate was looked at.
    const QByteArray huge(60 * 1024, '7');
    // 63 characters and the ellipsis make 64: the ellipsis counts towards the limit.
    const QString shown = QString(63, QLatin1Char('7')) + QChar(0x2026);
    struct Case {
        const char *name;
        QByteArray document;
        QString message;
    };
    // The endless row of sevens is out of range and not too long, because the range is judged
    // first. In the last row the "x" takes one of the 63 places, so one seven fewer is shown,
    // hence sliced(1). Quotation marks around a text are not part of the 64.
    const Case cases[] = {
        {"a day", envelope(day(huge, sampleRates())),
         "The ECB document's day '" + shown + "' is not a date"},
        {"a rate beyond the bounds", envelope(day("2026-12-15", sampleRates(huge))),
         "The ECB document's rate for GBP is out of range: " + shown},
        {"a rate that is no number", envelope(day("2026-12-15", sampleRates("x" + huge))),
         "The ECB document's rate for GBP is not a positive number: 'x" + shown.sliced(1) + "'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        try {
            readEcb(storeOf(c.document), QLatin1Char(','), sampleEvening, fields.sink());
            ADD_FAILURE() << "no EcbError";
        } catch (const EcbError &error) {
            // The whole message is compared here, since a prefix would not notice text following
            // the ellipsis.
            EXPECT_EQ(error.message(), c.message);
        }
    }

    // The XML parser's own message quotes the document too: here the name of
    // an encoding it does not know.
    Fields fields;
    try {
        // The name starts with a letter because XML requires it; sevens alone would be a malformed
        // declaration and not an unknown encoding.
        readEcb(storeOf("<?xml version='1.0' encoding='x" + huge + "'?><Envelope/>"),
                QLatin1Char(','), sampleEvening, fields.sink());
        ADD_FAILURE() << "no EcbError";
    } catch (const EcbError &error) {
        const QString notXml = QStringLiteral("The ECB document is not XML: ");
        EXPECT_TRUE(error.message().startsWith(notXml + "Encoding x777")) << error.what();
        // The limit applies to the parser's words without the program's own introduction. The
        // ellipsis is the last character of the shortened text, so it is at the introduction's
        // length plus the limit less one.
        EXPECT_EQ(error.message().indexOf(QChar(0x2026)), notXml.size() + kShownTextLimit - 1)
            << error.what();
        // The 40 characters leave room for what follows the shortened text, such as the line and
        // column, while still failing if the long name came through.
        EXPECT_LT(error.message().size(), notXml.size() + kShownTextLimit + 40) << error.what();
    }
}

} // namespace
} // namespace solvano
