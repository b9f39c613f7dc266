// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real48.h"

#include "platform/errors.h"

#include <QString>
#include <cstdint>
#include <cstring>
#include <limits>

namespace solvano {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "48-bit rounding works on the x87 80-bit long double");

// The x87 extended format: a 64-bit significand with an explicit integer bit, then 15 bits
// of biased exponent and the sign.
struct Extended {
    std::uint64_t mantissa;
    std::uint16_t signExponent;
};

constexpr int extendedBias = 16383;
// A 48-bit real is 1.f x 2^(e - 129) for e in 1..255: unbiased exponents -128 .. 126.
constexpr int real48MinExponent = -128;
constexpr int real48MaxExponent = 126;
// 64 - 40 significand bits are dropped.
constexpr int droppedBits = 24;

[[noreturn]] void throwOverflow() {
    throw MathError(QStringLiteral("Floating point overflow"));
}

[[noreturn]] void throwInvalid() {
    throw MathError(QStringLiteral("Invalid floating point operation"));
}

} // namespace

long double roundToReal48(long double value) {
    if (value != value)
        throwInvalid();
    if (value == 0)
        return 0.0L;

    Extended x;
    std::memcpy(&x, &value, 10);
    const std::uint16_t sign = x.signExponent & 0x8000;
    const int biased = x.signExponent & 0x7fff;
    if (biased == 0x7fff)
        throwOverflow(); // infinity
    if (biased == 0 || !(x.mantissa >> 63))
        return 0.0L; // an extended denormal lies far below the 48-bit range
    int exponent = biased - extendedBias;

    // Halves away from zero: add half of the dropped part to the magnitude, then cut.
    constexpr std::uint64_t half = std::uint64_t(1) << (droppedBits - 1);
    constexpr std::uint64_t keptMask = ~((std::uint64_t(1) << droppedBits) - 1);
    std::uint64_t mantissa = x.mantissa;
    if (mantissa > std::numeric_limits<std::uint64_t>::max() - half) {
        mantissa = std::uint64_t(1) << 63;
        ++exponent;
    } else {
        mantissa = (mantissa + half) & keptMask;
    }

    if (exponent > real48MaxExponent)
        throwOverflow();
    if (exponent < real48MinExponent)
        return 0.0L;

    x.mantissa = mantissa;
    x.signExponent = std::uint16_t(sign | (exponent + extendedBias));
    long double result = 0;
    std::memcpy(&result, &x, 10);
    return result;
}

long double divide(long double a, long double b) {
    if (a != a || b != b)
        throwInvalid();
    if (b == 0) {
        if (a == 0)
            throwInvalid();
        throw MathError(QStringLiteral("Floating point division by zero"));
    }
    const long double q = a / b;
    if (q != q)
        throwInvalid(); // infinity / infinity
    if (q - q != 0 && a - a == 0 && b - b == 0)
        throwOverflow(); // finite operands, quotient beyond the extended range
    return q;
}

} // namespace solvano
