// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/real48.h"
#include "support/qt_printers.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

using namespace solvano;

namespace {

// Every table is written for a decimal-comma system; the dot system sees the same texts with
// ',' and '.' swapped, so "1.5" is the foreign separator on both.
QString onSystem(const char *commaText, QChar separator) {
    QString text = QString::fromUtf8(commaText);
    // The else keeps a character that was just swapped from being swapped back: "1.000,5" becomes
    // "1,000.5". Any separator other than the dot leaves the text as written.
    if (separator == QLatin1Char('.')) {
        for (QChar &c : text) {
            if (c == QLatin1Char(','))
                c = QLatin1Char('.');
            else if (c == QLatin1Char('.'))
                c = QLatin1Char(',');
        }
    }
    return text;
}

const QChar separators[] = {QLatin1Char(','), QLatin1Char('.')};

struct ParseCase {
    const char *text;
    long double expected;
};

// Blanks around the number are ignored, and digits may be missing on either side of the separator
// or on both, so "," is 0. A value too small for long double becomes 0, and a zero mantissa stays
// 0 however large its exponent. 1,18E4932 lies just under the limit of an 80-bit long double,
// about 1.19E4932.
const ParseCase validFloats[] = {
    {"0", 0.0L},
    {"1", 1.0L},
    {"-1", -1.0L},
    {"+5", 5.0L},
    {" 12,5 ", 12.5L},
    {"   -1936,27", -1936.27L},
    {"1936,27", 1936.27L},
    {",5", 0.5L},
    {"5,", 5.0L},
    {"-,5", -0.5L},
    {",", 0.0L},
    {"-,", 0.0L},
    {"+,", 0.0L},
    {" , ", 0.0L},
    {"00012", 12.0L},
    {"0,000", 0.0L},
    {"1E3", 1000.0L},
    {"1e3", 1000.0L},
    {"1e-2", 0.01L},
    {"1E+2", 100.0L},
    {"1,5E2", 150.0L},
    {"-2,5e-3", -0.0025L},
    {",5E1", 5.0L},
    {"5,E1", 50.0L},
    {",E5", 0.0L},
    {"0E99999", 0.0L},
    {"1000000", 1000000.0L},
    {"2,675", 2.675L},
    {"0,1", 0.1L},
    {"123456789012345678901234567890", 123456789012345678901234567890.0L},
    {"1,18E4932", 1.18E4932L},
    {"1E-5000", 0.0L},
};

// Only the space counts as a blank, only ASCII digits count as digits, and no blank may stand
// between a sign or an E and its digits. An exponent mark needs digits on both sides. Unlike a
// value that is too small, one that is too large is an error.
const char *const invalidFloats[] = {
    "",
    " ",
    "    ",
    "+",
    "-",
    " - ",
    "abc",
    "1.5",   // the other separator
    "1,5,3", // two separators
    "1.000,5",
    "1 000",
    "\t1",
    "1\t",
    "\t",
    "1E",
    "1E+",
    "E5",
    "e",
    "1E 5",
    "1E2,5",
    "1,5E2.5",
    "- 1",
    "--1",
    "+-1",
    "1-",
    "1+",
    "0x10",
    "$10",
    "inf",
    "INF",
    "nan",
    "1e5000",
    "-1E4933",
    "12a",
    "\u00a01",      // no-break space is not a blank
    "\u0661",       // Arabic-Indic digit one
    "\xef\xbc\x91", // full-width digit one
};

TEST(StrToFloat, ValidTexts) {
    for (QChar sep : separators) {
        for (const ParseCase &c : validFloats) {
            const QString text = onSystem(c.text, sep);
            SCOPED_TRACE(text.toStdString() + " with separator " + QString(sep).toStdString());
            // A starting value that no case expects, so a result that was never assigned cannot
            // pass.
            long double value = -12345;
            ASSERT_NO_THROW(value = strToFloat(text, sep));
            // Compares exactly, without a tolerance: the parser must reach the same long double as
            // the compiler does for the literal.
            EXPECT_EQ(value, c.expected);
        }
    }
}

TEST(StrToFloat, InvalidTexts) {
    for (QChar sep : separators) {
        for (const char *raw : invalidFloats) {
            const QString text = onSystem(raw, sep);
            SCOPED_TRACE(text.toStdString() + " with separator " + QString(sep).toStdString());
            // Catching by hand instead of using EXPECT_THROW gives access to the message. An
            // exception of another type is not caught here and fails the test.
            try {
                strToFloat(text, sep);
                ADD_FAILURE() << "no error";
            } catch (const ConvertError &e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("'%1' is not a valid floating point value").arg(text));
            }
        }
    }
}

TEST(StrToFloat, MessageQuotesTheOriginalText) {
    try {
        // The dot makes the text invalid on a comma system. The blanks around it must show up in
        // the message, which therefore quotes the input before trimming.
        strToFloat(QStringLiteral(" 1.5 "), QLatin1Char(','));
        ADD_FAILURE() << "no error";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("' 1.5 ' is not a valid floating point value"));
        EXPECT_STREQ(e.what(), "' 1.5 ' is not a valid floating point value");
    }
}

TEST(StrToFloat, LongTextUsesTheHeap) {
    // The last digit stands for 1E-301, far below the precision of a long double near 1, so the
    // result is exactly 1 although the text has 303 characters.
    QString text = QStringLiteral("1,");
    text += QString(300, QLatin1Char('0'));
    text += QStringLiteral("1");
    EXPECT_EQ(strToFloat(text, QLatin1Char(',')), 1.0L);
    // Here the length comes from leading blanks alone, which must be skipped however many there
    // are.
    EXPECT_EQ(strToFloat(QString(300, QLatin1Char(' ')) + QStringLiteral("7"), QLatin1Char(',')),
              7.0L);
}

// Leading zeros do not count towards the range, and both ends of the int range are accepted.
TEST(StrToInt, ValidTexts) {
    const struct {
        const char *text;
        int expected;
    } cases[] = {
        {"0", 0},
        {"00000410", 410},
        {"410", 410},
        {" 42 ", 42},
        {"+7", 7},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"000000000000000000001", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(strToInt(QString::fromUtf8(c.text)), c.expected);
    }
}

// Takes one step past each end of the range, 2147483648 and -2147483649, which must fail rather
// than wrap around. Separators, exponents and hexadecimal digits are refused even where the value
// would be whole, as in "1,0" or "1E3".
TEST(StrToInt, InvalidTexts) {
    const char *const cases[] = {
        "",
        " ",
        "-",
        "+",
        "0000040C",
        "2147483648",
        "-2147483649",
        "1,0",
        "1.0",
        "1E3",
        "\t1",
        "1\t",
        "0x10",
        "$10",
        "1 0",
        "- 1",
        "abc",
        "++1",
        "99999999999999999999",
    };
    for (const char *raw : cases) {
        const QString text = QString::fromUtf8(raw);
        SCOPED_TRACE(raw);
        try {
            strToInt(text);
            ADD_FAILURE() << "no error";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

struct FixedCase {
    long double value;
    int decimals;
    const char *expected;
};

// Rounds the amount to Real48 before the division and the quotient after it, but passes the factor
// on unrounded. 1000000 / 1936.27 is about 516.4569, which the table expects as "516,46".
long double liveResult(long double amount, long double factor) {
    return roundToReal48(divide(roundToReal48(amount), factor));
}

// Halves round away from zero: 0.005 gives "0,01" and -0.005 gives "-0,01". A value that rounds to
// zero loses its minus sign. At most 14 significant digits are kept and the rest are filled with
// zeros, so 1234567890123.456 ends in ",50". Once the rounded value reaches 1E14 the exponent form
// takes over and the number of decimals no longer matters: 99999999999999.49 stays plain,
// 99999999999999.5 becomes "1E14".
const FixedCase fixedCases[] = {
    {516.4586L, 2, "516,46"},
    {liveResult(1000000, 1936.27L), 2, "516,46"},
    {liveResult(-1936.27L, 1936.27L), 2, "-1,00"},
    {0.0L, 2, "0,00"},
    {-0.0L, 2, "0,00"},
    {-1.0L, 2, "-1,00"},
    {-0.004L, 2, "0,00"},
    {0.004L, 2, "0,00"},
    {0.00499999L, 2, "0,00"},
    {0.005L, 2, "0,01"},
    {-0.005L, 2, "-0,01"},
    {0.125L, 2, "0,13"},
    {2.675L, 2, "2,68"},
    {-1.005L, 2, "-1,01"},
    {1.5L, 2, "1,50"},
    {12.5L, 2, "12,50"},
    {999.995L, 2, "1000,00"},
    {1234567890123.456L, 2, "1234567890123,50"},
    {12345678901234.5L, 2, "12345678901235,00"},
    {99999999999999.49L, 2, "99999999999999,00"},
    {99999999999999.5L, 2, "1E14"},
    {99999999999999.995L, 2, "1E14"},
    {123456789012345.678L, 2, "1,2345678901235E14"},
    {-123456789012345.678L, 2, "-1,2345678901235E14"},
    {1e20L, 2, "1E20"},
    {1.7e38L, 2, "1,7E38"},
    {1e-20L, 2, "0,00"},
    {1936.27L, 6, "1936,270000"},
    {roundToReal48(1936.27L), 6, "1936,270000"},
    {roundToReal48(roundToReal48(1.95583L) / roundToReal48(1936.27L)), 6, "0,001010"},
    {roundToReal48(roundToReal48(1936.27L) / roundToReal48(1.95583L)), 6, "989,999131"},
    {roundToReal48(1.0L / roundToReal48(1.171L)), 6, "0,853971"},
    {1.0L, 6, "1,000000"},
    {0.0L, 6, "0,000000"},
    {0.0000005L, 6, "0,000001"},
    {0.00000049L, 6, "0,000000"},
    {123456789.123456789L, 6, "123456789,123460"},
    {516.4586L, 0, "516"},
    {516.5L, 0, "517"},
};

TEST(FormatFixed, Table) {
    for (QChar sep : separators) {
        for (const FixedCase &c : fixedCases) {
            const QString expected = onSystem(c.expected, sep);
            SCOPED_TRACE(expected.toStdString());
            EXPECT_EQ(formatFixed(c.value, c.decimals, sep), expected);
        }
    }
}

TEST(FormatFixed, TwoDecimalAmountsComeBackUnchanged) {
    // Covers -10000.00 to 9999.98. The step of 7 keeps the loop short and passes from -1 to 6, so
    // zero itself is not among the values.
    for (int cents = -1000000; cents <= 1000000; cents += 7) {
        // QString::number writes a dot whatever the locale, hence the dot as separator in the next
        // line.
        const QString text = QString::number(cents / 100.0, 'f', 2);
        ASSERT_EQ(formatFixed(strToFloat(text, QLatin1Char('.')), 2, QLatin1Char('.')), text);
    }
}

struct GeneralCase {
    long double value;
    const char *expected;
};

const GeneralCase generalCases[] = {
    {0.0L, "0"},
    {-0.0L, "0"},
    {132.0L, "132"},
    {132.8L, "132,8"},
    {132.80L, "132,8"},
    {1.1712L, "1,1712"},
    {-2.5L, "-2,5"},
    {0.1L, "0,1"},
    {100.0L, "100"},
    {123456.789L, "123456,789"},
    {1.0L / 3, "0,333333333333333"},
    {2.0L / 3, "0,666666666666667"},
    {999999999999999.0L, "999999999999999"},
    {999999999999999.5L, "1E15"},
    {1e15L, "1E15"},
    {-1e15L, "-1E15"},
    {1234567890123456789.0L, "1,23456789012346E18"},
    {-1.23456789012346E17L, "-1,23456789012346E17"},
    {0.0001L, "0,0001"},
    {-0.0001L, "-0,0001"},
    {0.00012345L, "0,00012345"},
    {0.000123456789012345678L, "0,000123456789012346"},
    {0.00001L, "1E-5"},
    {0.00009999L, "9,999E-5"},
    {1.5e-10L, "1,5E-10"},
    {1e100L, "1E100"},
    {1e4000L, "1E4000"},
    {1e-4000L, "1E-4000"},
    {1.7e38L, "1,7E38"},
};

TEST(FormatGeneral, Table) {
    for (QChar sep : separators) {
        for (const GeneralCase &c : generalCases) {
            const QString expected = onSystem(c.expected, sep);
            SCOPED_TRACE(expected.toStdString());
            EXPECT_EQ(formatGeneral(c.value, sep), expected);
        }
    }
}

TEST(FormatGeneral, RoundTripsRateTexts) {
    // The update reads a rate and writes it back in the general format.
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"1,1712", "1,1712"}, {"  132,80 ", "132,8"}, {"0,70", "0,7"},
        {"2000", "2000"},     {"8,8", "8,8"},         {"1E3", "1000"},
    };
    for (QChar sep : separators) {
        for (const auto &c : cases) {
            const QString text = onSystem(c.text, sep);
            SCOPED_TRACE(text.toStdString());
            // Only the value survives the trip, not its spelling: "  132,80 " loses its blanks and
            // final zero, and "1E3" comes back as "1000".
            EXPECT_EQ(formatGeneral(strToFloat(text, sep), sep), onSystem(c.expected, sep));
        }
    }
}

// Values that are not finite become words without digits or separator, and the number of decimals
// has no effect. Comparing texts also avoids the rule that a NaN never equals itself.
TEST(Format, NonFiniteValues) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_EQ(formatGeneral(inf, QLatin1Char(',')), QStringLiteral("INF"));
    EXPECT_EQ(formatGeneral(-inf, QLatin1Char(',')), QStringLiteral("-INF"));
    EXPECT_EQ(formatGeneral(nan, QLatin1Char(',')), QStringLiteral("NAN"));
    EXPECT_EQ(formatFixed(inf, 2, QLatin1Char(',')), QStringLiteral("INF"));
    EXPECT_EQ(formatFixed(nan, 2, QLatin1Char(',')), QStringLiteral("NAN"));
}

TEST(Format, AnySeparatorCharacter) {
    // U+066B is the Arabic decimal separator. It is used as given, while the digits around it stay
    // ASCII.
    const QChar arabic(0x066B);
    EXPECT_EQ(formatFixed(12.5L, 2, arabic), QStringLiteral("12\u066B50"));
    EXPECT_EQ(formatGeneral(12.5L, arabic), QStringLiteral("12\u066B5"));
    EXPECT_EQ(strToFloat(QStringLiteral("12\u066B5"), arabic), 12.5L);
}

} // namespace
