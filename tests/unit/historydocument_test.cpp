// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/historyfile.h"
#include "platform/documentlimit.h"
#include "support/qt_printers.h"
#include "support/test_data.h"
#include "support/zip_archive.h"

#include <QTimeZone>
#include <QtEndian>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace solvano {
namespace {

using test::ZipEntry;

// A moment after every day the documents below give: tomorrow in Frankfurt
// is 2026-12-17, so 2026-12-18 is the first day refused.
const QDateTime now(QDate(2026, 12, 16), QTime(12, 0), QTimeZone::utc());

// The rate of `code` on `day`, or an empty text when the day has none.
std::string rateOn(const HistoryDocument &document, QDate day, const char *code) {
    // Rates point at their currency by its position in codes. A code the document never names
    // gives -1 here, which matches no position, so the answer is the same empty text as for a day
    // without that rate.
    const qsizetype currency = document.codes.indexOf(QLatin1StringView(code));
    for (const HistoryDay &held : document.days) {
        if (held.day != day)
            continue;
        for (const HistoryRate &rate : held.rates) {
            if (rate.currency == currency)
                return std::string(rate.text.view());
        }
    }
    // Reached when the day is absent as well as when the day is there without this currency. A
    // test that expects an empty text therefore cannot tell the two apart; it has to check the
    // days themselves if that matters.
    return {};
}

QByteArray csvZip(const QByteArray &csv) {
    return test::zipArchive({{"eurofxref-hist.csv", csv}});
}

QByteArray envelope(const QByteArray &days) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
           "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
           "<Cube>\n" +
           days + "</Cube>\n</gesmes:Envelope>\n";
}

// One day of XML on three lines: the day's own, USD's and JPY's.
QByteArray xmlDay(const char *time, const char *usd, const char *jpy = "122.85") {
    // The texts go in unchecked, so a caller can pass a malformed day or rate and have it reach
    // the reader as it is.
    return QByteArray("<Cube time='") + time + "'>\n<Cube currency='USD' rate='" + usd +
           "'/>\n<Cube currency='JPY' rate='" + jpy + "'/></Cube>\n";
}

TEST(HistoryDocument, ReadsTheEcbsWholeHistory) {
    // The archive goes in as bytes and the reader unpacks it itself. The fixed moment lies after
    // the last day in the data, so no day is refused as being in the future.
    const HistoryDocument history = readHistoryDocument(test::testData("eurofxref-hist.zip"), now);

    // These totals belong to this one data file and change if it is replaced. The rates come to
    // about 31 a day, fewer than the 41 codes, because many currencies are quoted for only part of
    // the time.
    EXPECT_EQ(history.days.size(), 6983u);
    EXPECT_EQ(history.codes.size(), 41);
    EXPECT_EQ(history.rateCount(), 217555);
    EXPECT_EQ(history.first(), QDate(1999, 1, 4));
    EXPECT_EQ(history.last(), QDate(2026, 4, 13));
    // The days must come out oldest first and without repeats, which strict less-than checks in
    // one pass. The first pair out of order ends the test, since one misplaced day would otherwise
    // report many failures.
    for (std::size_t i = 1; i < history.days.size(); ++i)
        ASSERT_LT(history.days[i - 1].day, history.days[i].day) << "day " << i;
    // A currency stays among the codes even when its quotation ended long before the last day, as
    // those of countries that have since taken the euro did.
    for (const char *code : {"USD", "RUB", "ROL", "TRL", "CYP", "HRK", "BGN", "ZAR"})
        EXPECT_TRUE(history.codes.contains(QLatin1StringView(code))) << code;

    // Rates are compared as text, so the digits must survive exactly as published; a trip through
    // a floating-point number could change them.
    EXPECT_EQ(rateOn(history, QDate(2013, 3, 22), "USD"), "1.2948");
    EXPECT_EQ(rateOn(history, QDate(2026, 4, 13), "IDR"), "20082.05");
    EXPECT_EQ(rateOn(history, QDate(2022, 12, 30), "HRK"), "7.5365");
    // Croatia took the euro on 1 January 2023, so the kuna has a rate on the last publication of
    // 2022 and none on the next day asked for.
    EXPECT_EQ(rateOn(history, QDate(2023, 1, 2), "HRK"), "");
    EXPECT_EQ(rateOn(history, QDate(2010, 1, 4), "ISK"), "");
    EXPECT_EQ(rateOn(history, QDate(1999, 1, 4), "TRL"), "372274");
    // Old Turkish lira rates run to seven digits. 1912400 must be accepted, while 10000000 is
    // refused below, so the upper bound cannot be tightened much without losing real history.
    EXPECT_EQ(rateOn(history, QDate(2004, 12, 9), "TRL"), "1912400");
}

TEST(HistoryDocument, ReadsTheNinetyDayXml) {
    // The same function takes bare XML here and a ZIP in the test above; the caller never says
    // which it passes.
    const HistoryDocument history =
        readHistoryDocument(test::testData("eurofxref-hist-90d-2013.xml"), now);

    // This must be fatal, because days[1] is read below and would be out of bounds in a shorter
    // list.
    ASSERT_EQ(history.days.size(), 3u);
    EXPECT_EQ(history.first(), QDate(2013, 12, 27));
    EXPECT_EQ(history.days[1].day, QDate(2013, 12, 30));
    EXPECT_EQ(history.last(), QDate(2013, 12, 31));
    EXPECT_EQ(history.codes.first(), QStringLiteral("USD"));
    EXPECT_EQ(rateOn(history, QDate(2013, 12, 27), "USD"), "1.3814");
    EXPECT_EQ(rateOn(history, QDate(2013, 12, 31), "TRY"), "2.9605");
    // With three days, this total means that no currency is missing on any of them.
    EXPECT_EQ(history.rateCount(), 3 * history.codes.size());
}

// What the ECB's own files vary in, and what they never hold but a saved or
// repacked copy might: all read to the same two days.
TEST(HistoryDocument, ReadsTheShapesOfAHistory) {
    struct Case {
        const char *what;
        QByteArray document;
    };
    // The newest day comes first here, while the result must have the oldest first. An empty cell
    // and N/A both mean no rate, and the trailing comma makes an empty last column that is no
    // currency.
    const QByteArray ecbCsv = "Date,USD,JPY,TRL,\n"
                              "2013-03-22,1.2948,122.85,N/A,\n"
                              "2013-03-21,1.2925,,N/A,\n";
    // The no-commas case also lists its days oldest first, so the order in the document must not
    // matter. In the case with several entries, the reader has to pass over README.txt, accept the
    // capital extension and not let the empty x.csv take the place of the real one.
    const Case cases[] = {
        {"the ECB's CSV", csvZip(ecbCsv)},
        {"CR LF and blank lines at the end",
         csvZip(QByteArray(ecbCsv).replace("\n", "\r\n") + "\r\n\r\n")},
        {"no trailing commas", csvZip("Date,USD,JPY,TRL\n"
                                      "2013-03-21,1.2925,,N/A\n"
                                      "2013-03-22,1.2948,122.85,N/A")},
        {"the CSV after other entries, its name in capitals",
         test::zipArchive(
             {{"README.txt", "rates"}, {"hist/EUROFXREF.CSV", ecbCsv}, {"x.csv", ""}})},
        {"XML", envelope(xmlDay("2013-03-22", "1.2948") +
                         "<Cube time='2013-03-21'><Cube currency='USD' rate='1.2925'/></Cube>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const HistoryDocument history = readHistoryDocument(c.document, now);
        // Fatal, since days[0] is read below; a failure here also leaves the remaining cases
        // unrun.
        ASSERT_EQ(history.days.size(), 2u);
        EXPECT_EQ(history.first(), QDate(2013, 3, 21));
        EXPECT_EQ(rateOn(history, QDate(2013, 3, 21), "USD"), "1.2925");
        EXPECT_EQ(rateOn(history, QDate(2013, 3, 22), "USD"), "1.2948");
        EXPECT_EQ(rateOn(history, QDate(2013, 3, 22), "JPY"), "122.85");
        EXPECT_EQ(history.days[0].rates.size(), 1u) << "no JPY, no TRL on the 21st";
        // USD on both days and JPY on the 22nd make three; a stored N/A or empty cell would raise
        // the count.
        EXPECT_EQ(history.rateCount(), 3);
    }
}

// Bytes that inflate to one more than the bound, from a small archive.
QByteArray zipBomb() {
    // The header line counts towards the total, so its length is taken off the padding and the
    // text ends exactly one byte over the bound. A run of one repeated digit deflates to very
    // little.
    QByteArray csv = "Date,USD,\n";
    csv.append(QByteArray(kMaxDocumentBytes + 1 - csv.size(), '0'));
    return csvZip(csv);
}

// The archive declaring its one entry's size as `size` in both its headers,
// whatever the entry holds.
QByteArray withDeclaredSize(QByteArray zip, quint32 size) {
    // ZIP numbers are little-endian whatever the machine, hence the conversion. A signature that
    // is not found gives -1 and is skipped, which leaves that header's true size in place.
    const auto declare = [&](qsizetype header, qsizetype offset) {
        if (header >= 0)
            qToLittleEndian(size, zip.data() + header + offset);
    };
    // The uncompressed size lies 22 bytes into a local file header and 24 bytes into a central
    // directory header. The search takes the first match of each signature, which is enough for an
    // archive of one entry.
    declare(zip.indexOf("PK\x03\x04"), 22);
    declare(zip.indexOf("PK\x01\x02"), 24);
    return zip;
}

// The archive with one byte of its (stored) entry's data changed.
QByteArray corruptEntry() {
    const QByteArray csv = "Date,USD,\n2013-03-22,1.2948,\n";
    // The entry is stored, not deflated, so that its text can be found literally in the archive's
    // bytes.
    QByteArray zip = test::zipArchive({{"h.csv", csv, true}});
    const qsizetype at = zip.indexOf("1.2948");
    // The rate becomes 7.2948, still a well-formed number, so only the checksum can show that the
    // data was changed.
    if (at >= 0)
        zip[at] = '7';
    return zip;
}

TEST(HistoryDocument, RefusesAHostileHistorySayingWhatAndWhere) {
    struct Case {
        const char *what;
        QByteArray document;
        std::vector<const char *> message; // every part must be in the message
    };
    const QByteArray header = "Date,USD,JPY,\n";
    const QByteArray good = header + "2013-03-22,1.2948,122.85,\n";
    // Half of this archive lacks the central directory, which a ZIP keeps at its end.
    const QByteArray goodZip = csvZip(good + "2013-03-21,1.2925,122.28,\n");
    // Built once for two cases. Declaring a size of 100 changes a copy, not this one, and both
    // must give the same message: the bound applies to the bytes that really come out, not to what
    // the headers claim.
    const QByteArray bomb = zipBomb();
    const Case cases[] = {
        // The archive.
        {"a cut zip", goodZip.first(goodZip.size() / 2), {"The history's ZIP is damaged: "}},
        {"a corrupt entry", corruptEntry(), {"The history's ZIP is damaged: ", "CRC"}},
        {"a zip bomb", bomb, {"The history's CSV is larger than 64 MB"}},
        {"a zip bomb declaring a small size",
         withDeclaredSize(bomb, 100),
         {"The history's CSV is larger than 64 MB"}},
        {"a zip without a CSV",
         test::zipArchive({{"eurofxref-hist.txt", good}}),
         {"The history's ZIP holds no CSV file"}},
        // The CSV in it.
        {"an empty CSV", csvZip("\n\n"), {"The history is empty"}},
        {"a bad header", csvZip("Day,USD,\n2013-03-22,1.2948,\n"), {"header", "'Day,USD,'"}},
        {"a header without codes", csvZip("Date,\n2013-03-22,\n"), {"names no currency"}},
        {"a code in small letters",
         csvZip("Date,usd,\n"),
         {"'usd'", "not a currency code", "line 1"}},
        {"a code twice", csvZip("Date,USD,JPY,USD,\n"), {"names USD twice", "line 1"}},
        {"too few cells",
         csvZip(good + "2013-03-21,1.2925,\n"),
         {"line 3 has 3 cells where its header has 4"}},
        {"too many cells",
         csvZip(good + "2013-03-21,1.2925,122.28,1,\n"),
         {"line 3 has more cells"}},
        {"a value after the last currency",
         csvZip(good + "2013-03-21,1.2925,122.28,5\n"),
         {"line 3", "after its last currency", "'5'"}},
        {"an exponent",
         csvZip(good + "2013-03-21,1.2925e0,122.28,\n"),
         {"rate for USD is not a plain decimal: 1.2925e0", "line 3", "2013-03-21"}},
        {"a rate of 1e39",
         csvZip(header + "2013-03-22,1.2948,1e39,\n"),
         {"rate for JPY is out of range: 1e39", "line 2", "2013-03-22"}},
        {"a rate beyond ten million",
         csvZip(header + "2013-03-22,1.2948,10000000,\n"),
         {"rate for JPY is out of range", "line 2"}},
        {"a rate longer than 16 characters",
         csvZip(header + "2013-03-22,1.29480000000000001,122.85,\n"),
         {"rate for USD is longer than 16 characters: 1.29480000000000001", "line 2",
          "2013-03-22"}},
        {"a word for a rate",
         csvZip(header + "2013-03-22,n/a,122.85,\n"),
         {"rate for USD is not a positive number: 'n/a'", "line 2"}},
        {"a future day",
         csvZip(good + "2026-12-18,1.2948,122.85,\n"),
         {"day 2026-12-18 is after today", "line 3"}},
        {"a day before the ECB's first",
         csvZip(header + "1999-01-01,1.2948,122.85,\n"),
         {"day 1999-01-01 is before the ECB's first rates of 1999-01-04", "line 2"}},
        {"a day that is no date",
         csvZip(header + "2013-02-30,1.2948,122.85,\n"),
         {"day '2013-02-30' is not a date", "line 2"}},
        {"a day in another format",
         csvZip(header + "22.03.2013,1.2948,122.85,\n"),
         {"day '22.03.2013' is not a date", "line 2"}},
        {"a duplicated day",
         csvZip(good + "2013-03-21,1.2925,122.28,\n2013-03-22,1.2948,122.85,\n"),
         {"gives the day 2013-03-22 twice", "line 4"}},
        {"a header alone", csvZip(header), {"The history has no day"}},
        // The XML.
        {"not XML", "Date,USD,\n2013-03-22,1.2948,\n", {"The history is not XML"}},
        {"empty", "", {"The history is empty"}},
        {"a cut XML",
         envelope(xmlDay("2013-03-22", "1.2948")).chopped(30),
         {"The history is not XML", "line"}},
        {"XML without a day", envelope(""), {"The history has no day"}},
        {"XML outside the ECB's namespace",
         "<Cube><Cube time='2013-03-22'><Cube currency='USD' rate='1.2948'/></Cube></Cube>",
         {"The history has no day"}},
        {"an exponent in XML",
         envelope(xmlDay("2013-03-22", "1.2948") + xmlDay("2013-03-21", "12.925E-1")),
         {"rate for USD is not a plain decimal: 12.925E-1", "line 8", "2013-03-21"}},
        {"a rate of 1e39 in XML",
         test::testData("eurofxref-nok-1e39.xml"),
         {"rate for NOK is out of range: 1e39", "line 14", "2026-12-15"}},
        {"a rate longer than 16 characters in XML",
         envelope(xmlDay("2013-03-22", "1.2948", "122.850000000000001")),
         {"rate for JPY is longer than 16 characters", "line 6", "2013-03-22"}},
        {"a rate missing in XML",
         envelope("<Cube time='2013-03-22'><Cube currency='USD'/></Cube>"),
         {"rate for USD is not a positive number: ''", "2013-03-22"}},
        {"a future day in XML",
         envelope(xmlDay("2026-12-18", "1.2948")),
         {"day 2026-12-18 is after today", "line 4"}},
        {"a day that is no date in XML",
         envelope(xmlDay("2013-3-22", "1.2948")),
         {"day '2013-3-22' is not a date", "line 4"}},
        {"a duplicated day in XML",
         envelope(xmlDay("2013-03-22", "1.2948") + xmlDay("2013-03-22", "1.2948")),
         {"gives the day 2013-03-22 twice", "line 7"}},
        {"a currency twice on a day in XML",
         envelope("<Cube time='2013-03-22'>\n<Cube currency='USD' rate='1.2948'/>\n"
                  "<Cube currency='USD' rate='1.3'/></Cube>"),
         {"gives USD twice", "line 6", "2013-03-22"}},
        {"a code in small letters in XML",
         envelope(xmlDay("2013-03-22", "1.2948") +
                  "<Cube time='2013-03-21'><Cube currency='usd' rate='1.3'/></Cube>"),
         {"'usd'", "not a currency code", "line 7"}},
        {"a day inside a day in XML",
         envelope("<Cube time='2013-03-22'>\n<Cube time='2013-03-21'/></Cube>"),
         {"a day inside a day", "line 5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readHistoryDocument(c.document, now);
            // Reached only if nothing was thrown. It records a failure without leaving the loop,
            // so the other cases still run; an exception of another type is not caught here and
            // ends the test.
            ADD_FAILURE() << "read without a fault";
        } catch (const HistoryError &error) {
            // Fragments are matched rather than whole messages, so the wording around them may
            // change, but the value, line and day listed for a case must stay.
            for (const char *part : c.message)
                EXPECT_TRUE(error.message().contains(QLatin1StringView(part)))
                    << "'" << error.message().toStdString() << "' lacks '" << part << "'";
        }
    }
}

} // namespace
} // namespace solvano
