// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/downloadedrate.h"

#include <gtest/gtest.h>

namespace solvano {

void PrintTo(RateVerdict verdict, std::ostream *out) {
    static const char *const names[] = {"Plausible",  "NotANumber", "NotPositive",
                                        "OutOfRange", "TooLong",    "NotPlain"};
    *out << names[static_cast<int>(verdict)];
}

namespace {

// Each text with a decimal dot, and again with the dots turned into commas
// for a decimal comma; both the UTF-16 and the Latin-1 reading.
TEST(DownloadedRate, JudgesTheTextByItsDigits) {
    struct Case {
        const char *text;
        RateVerdict verdict;
    };
    using enum RateVerdict;
    const Case cases[] = {
        // The bounds, exactly: a long double would round both last ones
        // onto a bound.
        {"0.0001", Plausible},
        {"0.00009999", OutOfRange},
        {"0.0000999999999999999999999", OutOfRange},
        {"0.00010000000000000000000001", TooLong},
        {"9999999.99", Plausible},
        {"9999999.99999999", Plausible},
        {"9999999.999999999999999999999", TooLong},
        {"10000000", OutOfRange},
        {"10000000.0", OutOfRange},
        // Leading zeros and blanks do not count.
        {"0000000000012.5", Plausible},
        {"0000000000000000000012.5", TooLong},
        {"00000.00010", Plausible},
        {"  1.5  ", Plausible},
        {".5", Plausible},
        {"5.", Plausible},
        // Zero and below.
        {"0", NotPositive},
        {"0.000", NotPositive},
        {".", NotPositive},
        {"-0", NotPositive},
        {"0e5", NotPositive},
        {"-1.5", NotPositive},
        {"-1e39", NotPositive},
        // A sign or an exponent: within the bounds the number is not plain,
        // outside them it is out of range.
        {"+1.5", NotPlain},
        {"1e3", NotPlain},
        {"1E+3", NotPlain},
        {"0.001e1", NotPlain},
        {"999.9e4", NotPlain},
        {"1000e4", OutOfRange},
        {"100000e-12", OutOfRange},
        {"1e39", OutOfRange},
        {"1e5000", OutOfRange},
        {"1e-5000", OutOfRange},
        {"1e99999999999999999999999999", OutOfRange},
        // Sixteen characters at most, blanks included; a longer number in
        // bounds is too long, whatever else is wrong with it.
        {"1.23456789012345", Plausible},
        {"1.234567890123456", TooLong},
        {"  1.234567890123 ", TooLong},
        {"+1.23456789012345", TooLong},
        {"1e-99999999999999999999999999", OutOfRange},
        // Not a number in strToFloat's grammar.
        {"", NotANumber},
        {"   ", NotANumber},
        {"+", NotANumber},
        {"1e", NotANumber},
        {"1e+", NotANumber},
        {"e5", NotANumber},
        {"1.2.3", NotANumber},
        {"1 5", NotANumber},
        {"\t1", NotANumber},
        {"inf", NotANumber},
        {"nan", NotANumber},
        {"0x10", NotANumber},
        {"1,5", NotANumber}, // the other separator
    };
    for (const Case &c : cases) {
        for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
            QByteArray text(c.text);
            if (separator == QLatin1Char(','))
                text.replace('.', '\x01').replace(',', '.').replace('\x01', ',');
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(judgeRate(QString::fromLatin1(text), separator), c.verdict);
            EXPECT_EQ(judgeRate(QLatin1StringView(text), separator), c.verdict);
        }
    }
}

TEST(DownloadedRate, AMebibyteOfDigitsIsOutOfRangeOrTooLong) {
    const QByteArray digits(1 << 20, '7');
    EXPECT_EQ(judgeRate(QLatin1StringView(digits), QLatin1Char('.')), RateVerdict::OutOfRange);
    EXPECT_EQ(judgeRate(QLatin1StringView("0." + digits), QLatin1Char('.')), RateVerdict::TooLong);
    EXPECT_EQ(judgeRate(QLatin1StringView("0." + QByteArray(1 << 20, '0') + "1"), QLatin1Char('.')),
              RateVerdict::OutOfRange);
}

TEST(DownloadedRate, MessagesNameTheFaultAndQuoteAtMost64Characters) {
    const QLatin1StringView ecb("The ECB document");
    const QLatin1StringView nok("NOK");
    struct Case {
        RateVerdict verdict;
        QString text;
        QString message;
    };
    const QString huge(1 << 20, QLatin1Char('9'));
    const Case cases[] = {
        {RateVerdict::NotANumber, "abc",
         "The ECB document's rate for NOK is not a positive number: 'abc'"},
        {RateVerdict::NotPositive, "-1",
         "The ECB document's rate for NOK is not a positive number: '-1'"},
        {RateVerdict::OutOfRange, "1e39", "The ECB document's rate for NOK is out of range: 1e39"},
        {RateVerdict::NotPlain, "1e3",
         "The ECB document's rate for NOK is not a plain decimal: 1e3"},
        {RateVerdict::TooLong, "1.00000000000000001",
         "The ECB document's rate for NOK is longer than 16 characters: 1.00000000000000001"},
        {RateVerdict::OutOfRange, huge,
         "The ECB document's rate for NOK is out of range: " + huge.first(63) + QChar(0x2026)},
        {RateVerdict::Plausible, "1.5", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(rateFaultMessage(ecb, nok, c.verdict, c.text), c.message);
    }
}

} // namespace
} // namespace solvano
