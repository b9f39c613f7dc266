// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// 48-bit reals (sign, 8-bit exponent, 39-bit fraction with a hidden bit) and
// the checked arithmetic around them. Values travel as long double; storing
// one into a 48-bit variable is roundToReal48.
namespace solvano {

// Nearest 48-bit real, halves away from zero. Throws MathError
// "Floating point overflow" beyond the range (about 1.7e38); magnitudes below
// about 2.9e-39 become 0.
long double roundToReal48(long double value);

// a / b in extended precision. Throws MathError "Floating point division by
// zero" for x / 0 and "Invalid floating point operation" for 0 / 0.
long double divide(long double a, long double b);

} // namespace solvano
