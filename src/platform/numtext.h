// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// Number text: the conversions between numbers and their texts that every
// window uses. Only the given decimal separator is accepted or written; the
// C locale is never consulted.
namespace solvano {

// Leading and trailing spaces, optional sign, digits with at most one
// decimal separator, optional exponent (E or e, optional sign, digits).
// A lone decimal separator is 0. Throws ConvertError
// "'<text>' is not a valid floating point value".
long double strToFloat(const QString &text, QChar decimalSeparator);

// Whether strToFloat reads the text.
bool convertsToFloat(const QString &text, QChar decimalSeparator);

// Leading and trailing spaces, optional sign, decimal digits, 32-bit range.
// Throws ConvertError "'<text>' is not a valid integer value".
int strToInt(const QString &text);

// Fixed-point with `decimals` decimals and at most 14 significant digits;
// more than 14 digits before the point gives the exponent form.
QString formatFixed(long double value, int decimals, QChar decimalSeparator);

// General format: up to 15 significant digits, trailing zeros dropped,
// exponent form outside 1E-4 .. 15 digits before the point.
QString formatGeneral(long double value, QChar decimalSeparator);

} // namespace solvano
