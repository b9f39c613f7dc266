// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ecbreader.h"
#include "core/linestore.h"
#include "core/ratereaders.h"
#include "support/qt_printers.h"
#include "support/recorded_fields.h"
#include "support/test_data.h"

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

QByteArray day(const QByteArray &time, const QByteArray &rates) {
    return "\t\t<Cube time='" + time + "'>\n" + rates + "\t\t</Cube>\n";
}

QByteArray rate(const QByteArray &currency, const QByteArray &value) {
    return "\t\t\t<Cube currency='" + currency + "' rate='" + value + "'/>\n";
}

// The sample's five rates with a few others around them.
QByteArray sampleRates(const QByteArray &gbp = "0.87815") {
    return rate("USD", "1.1734") + rate("JPY", "182.41") + rate("DKK", "7.4689") +
           (gbp.isNull() ? QByteArray() : rate("GBP", gbp)) + rate("CHF", "0.9352") +
           rate("NOK", "11.8125") + rate("ZAR", "19.9860");
}

using Fields = test::RecordedFields;

LineStore storeOf(const QByteArray &document) {
    LineStore lines;
    lines.append(document);
    return lines;
}

const QChar separators[] = {QLatin1Char(','), QLatin1Char('.')};

// "1,5" with a comma system's separator, "1.5" with a dot system's.
QStringList withSeparator(QStringList texts, QChar separator) {
    for (QString &text : texts)
        text.replace(QLatin1Char(','), separator);
    return texts;
}

const QStringList sampleFields = {"1,1734", "0,87815", "182,41",    "old peso",
                                  "0,9352", "11,8125", "15.12.2026"};

TEST(EcbReader, ReadsTheFirstDayOfTheEcbNamespace) {
    struct Case {
        const char *name;
        QByteArray document;
    };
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
        {"of two days the first counts",
         envelope(day("2026-12-15", sampleRates()) +
                  day("2026-12-14", rate("USD", "1.2") + sampleRates("0.9")))},
    };
    for (const Case &c : cases) {
        for (QChar separator : separators) {
            SCOPED_TRACE(std::string(c.name) + ", separator " + char(separator.unicode()));
            Fields fields;
            readEcb(storeOf(c.document), separator, fields.sink());
            EXPECT_EQ(fields.all(), withSeparator(sampleFields, separator));
        }
    }
}

TEST(EcbReader, RatesAreWrittenInTheGeneralFormat) {
    LineStore lines;
    lines.append(envelope(day("2026-01-02", rate("USD", " 1.10000") + rate("GBP", "1E-1") +
                                                rate("JPY", "0182.4100") + rate("CHF", "+.5") +
                                                rate("NOK", "12345678.123456789"))));
    Fields fields;
    readEcb(lines, QLatin1Char(','), fields.sink());
    EXPECT_EQ(fields.all(), QStringList({"1,1", "0,1", "182,41", "old peso", "0,5",
                                         "12345678,1234568", "02.01.2026"}));
}

// Nothing is written unless all five rates and the day are good.
TEST(EcbReader, AFaultyDocumentNamesTheFaultAndChangesNothing) {
    struct Case {
        const char *name;
        QByteArray document;
        QString message; // a prefix of the message
    };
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
        {"GBP only outside the ECB namespace",
         envelope(day("2026-12-15", "<Cube xmlns='urn:other' currency='GBP' rate='0.8'/>" +
                                        sampleRates(QByteArray()))),
         "The ECB document has no rate for GBP"},
        {"GBP only in a later day",
         envelope(day("2026-12-15", sampleRates(QByteArray())) + day("2026-12-14", sampleRates())),
         "The ECB document has no rate for GBP"},
        {"no day", envelope(sampleRates()), "The ECB document has no day"},
        {"a day that is not a date", envelope(day("2026-02-30", sampleRates())),
         "The ECB document's day '2026-02-30' is not a date"},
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
            const QStringList before = fields.all();
            try {
                readEcb(storeOf(c.document), separator, fields.sink());
                ADD_FAILURE() << "no EcbError";
            } catch (const EcbError &error) {
                EXPECT_TRUE(error.message().startsWith(c.message)) << error.what();
            }
            EXPECT_EQ(fields.all(), before);
        }
    }
}

} // namespace
} // namespace solvano
