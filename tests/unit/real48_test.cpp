// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errors.h"
#include "platform/real48.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace solvano;

namespace {

// Checks roundToReal48, which keeps 40 significant bits, and divide, which reports faulty operands
// as errors. The rounding tests compare a table of exact results, then measure the error on
// ordinary decimals, then try values that must throw. Faults in both functions go through
// expectMathError, which checks the message text, while show labels the failing value. The
// constants are initialised from top to bottom, so those the tables use have to stay above them.
const long double largest = std::ldexp(2.0L - std::ldexp(1.0L, -39), 126); // about 1.7014e38
// The smallest magnitude that does not become zero. At the other end, largest equals 2^127 - 2^87,
// so neighbouring values there are 2^87 apart.
const long double smallest = std::ldexp(1.0L, -128);                       // about 2.9387e-39
const long double inf = std::numeric_limits<long double>::infinity();
const long double nan = std::numeric_limits<long double>::quiet_NaN();

void expectMathError(const std::function<void()> &fn, const char *message) {
    try {
        fn();
        // Does not end the test, so a loop over cases goes on to the next one.
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const MathError &e) {
        EXPECT_EQ(e.message(), QString::fromLatin1(message));
    }
}

std::string show(long double v) {
    char buf[64];
    // 21 significant digits are enough to tell apart any two long doubles with a 64-bit mantissa.
    std::snprintf(buf, sizeof buf, "%.21Lg", v);
    return buf;
}

struct RoundCase {
    long double value;
    long double expected;
};

const long double two40 = std::ldexp(1.0L, 40);
const long double two41 = std::ldexp(1.0L, 41);

// From 2^40 up, kept values are 2 apart, so 2^40 + 1 is a tie and goes up to 2^40 + 2. From 2^41
// up they are 4 apart, so 2^41 + 1 goes down and 2^41 + 2 is the tie. The lower limit applies
// after rounding: 2.9e-39 gives zero, but smallest - 2^-170 rounds up to smallest and stays.
const RoundCase roundCases[] = {
    {0.0L, 0.0L},
    {1.0L, 1.0L},
    {0.5L, 0.5L},
    {1936.25L, 1936.25L},
    {1000000.0L, 1000000.0L},
    // 40 significant bits are kept exactly.
    {two40 - 1, two40 - 1},
    {std::ldexp(1.0L, 39) + 1, std::ldexp(1.0L, 39) + 1},
    {std::ldexp(two40 - 1, -60), std::ldexp(two40 - 1, -60)},
    // 41 bits: the half rounds away from zero (half-even would give 2^40 for 2^40 + 1).
    {two40 + 1, two40 + 2},
    {two40 + 3, two40 + 4},
    {two40 + 5, two40 + 6},
    // 42 bits: a quarter goes down, three quarters go up.
    {two41 + 1, two41},
    {two41 + 2, two41 + 4},
    {two41 + 3, two41 + 4},
    {two41 + 5, two41 + 4},
    // Just below a half stays down, even with every lower bit set.
    {two40 + 1 - std::ldexp(1.0L, -22), two40},
    // A carry out of the top bit.
    {std::ldexp(2.0L, 10) - std::ldexp(1.0L, -40), std::ldexp(2.0L, 10)},
    // The range ends.
    {largest, largest},
    {largest + std::ldexp(1.0L, 86) - std::ldexp(1.0L, 63), largest},
    {1.7e38L, roundToReal48(1.7e38L)},
    {smallest, smallest},
    {std::ldexp(1.0L, -129), 0.0L},
    {1e-39L, 0.0L},
    {2.9e-39L, 0.0L},
    {1e-300L, 0.0L},
    {1e-4940L, 0.0L}, // an extended denormal
    // Below the smallest but rounding up to it.
    {smallest - std::ldexp(1.0L, -170), smallest},
};

TEST(RoundToReal48, Table) {
    for (const RoundCase &c : roundCases) {
        SCOPED_TRACE(show(c.value));
        EXPECT_EQ(roundToReal48(c.value), c.expected) << show(roundToReal48(c.value));
        // Rounding is symmetric about zero. Since -0.0 == 0.0, the sign of a zero result is not
        // checked.
        EXPECT_EQ(roundToReal48(-c.value), -c.expected);
    }
}

TEST(RoundToReal48, NearestWithinHalfAUnit) {
    const long double values[] = {1936.27L,  1.95583L, 13.7603L, 0.787564L, 1.171L,
                                  516.4586L, 1e30L,    3e-39L,   1e-20L,    123456789.123L};
    for (long double v : values) {
        SCOPED_TRACE(show(v));
        const long double r = roundToReal48(v);
        int exponent = 0;
        std::frexp(v, &exponent);
        // frexp gives a fraction in [0.5, 1), so the last of 40 bits is worth 2^(exponent - 40).
        // For 1936.27 the exponent is 11 and the unit 2^-29.
        const long double ulp = std::ldexp(1.0L, exponent - 40);
        EXPECT_LE(std::fabs(r - v), ulp / 2);
        // A whole multiple of the unit has no bits below the 40 kept.
        EXPECT_EQ(std::fmod(r, ulp), 0.0L);
        EXPECT_EQ(roundToReal48(r), r);
        EXPECT_EQ(roundToReal48(-v), -r);
    }
}

TEST(RoundToReal48, Overflow) {
    const long double cases[] = {
        std::ldexp(1.0L, 127),
        largest + std::ldexp(1.0L, 86), // half a unit above the largest rounds up past it
        1e39L,
        3.4e38L,
        1e4000L,
        std::numeric_limits<long double>::max(),
        inf,
    };
    for (long double v : cases) {
        SCOPED_TRACE(show(v));
        expectMathError([v] { roundToReal48(v); }, "Floating point overflow");
        expectMathError([v] { roundToReal48(-v); }, "Floating point overflow");
    }
}

TEST(RoundToReal48, NaNIsInvalid) {
    expectMathError([] { roundToReal48(nan); }, "Invalid floating point operation");
}

TEST(Divide, Quotients) {
    EXPECT_EQ(divide(1, 4), 0.25L);
    EXPECT_EQ(divide(0, 5), 0.0L);
    EXPECT_EQ(divide(-3, 2), -1.5L);
    // The quotient keeps full long double precision; divide does not round it to 40 bits.
    EXPECT_EQ(divide(1000000, 1936.27L), 1000000.0L / 1936.27L);
    EXPECT_EQ(divide(1, inf), 0.0L);
}

// A NaN operand or 0/0 is invalid even though the divisor is zero; any other dividend over zero,
// infinity included, is a division by zero. The last row has two finite operands, but 1e8000 is
// beyond the long double range.
TEST(Divide, Faults) {
    const struct {
        long double a;
        long double b;
        const char *message;
    } cases[] = {
        {5, 0, "Floating point division by zero"},
        {-5, 0, "Floating point division by zero"},
        {5, -0.0L, "Floating point division by zero"},
        {inf, 0, "Floating point division by zero"},
        {0, 0, "Invalid floating point operation"},
        {-0.0L, 0, "Invalid floating point operation"},
        {nan, 1, "Invalid floating point operation"},
        {1, nan, "Invalid floating point operation"},
        {nan, 0, "Invalid floating point operation"},
        {inf, inf, "Invalid floating point operation"},
        {1e4000L, 1e-4000L, "Floating point overflow"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(show(c.a) + " / " + show(c.b));
        expectMathError([&c] { divide(c.a, c.b); }, c.message);
    }
}

} // namespace
