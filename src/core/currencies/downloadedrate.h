// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// Whether a downloaded rate can be a currency's units per euro: a plain
// positive decimal from 0.0001 to below 10,000,000, written in at most
// kLongestRate characters. No currency is worth
// more than ten thousand euro a unit or less than a ten-millionth of one, so
// a rate outside is a server's mistake or a plant; either would reach the
// factor, the converted amount and the saved settings. A rate's digits
// beyond the sixteenth say nothing a factor of six significant digits can
// use, while a text of millions of them would fill every label, tip and save
// it reaches.
namespace solvano {

inline constexpr qsizetype kLongestRate = 16;

enum class RateVerdict {
    Plausible,   // digits with at most one decimal separator, within the bounds
    NotANumber,  // not in strToFloat's grammar
    NotPositive, // zero or negative
    OutOfRange,  // positive, but below 0.0001, or 10,000,000 or more
    TooLong,     // within the bounds, but longer than kLongestRate characters, blanks included
    NotPlain,    // within the bounds, but written with a sign or an exponent
};

// Reads `text` in strToFloat's grammar (blanks around, sign, digits with at
// most one `decimalSeparator`, exponent) and judges it by its digits alone,
// without converting it: exact at the bounds, and no length or exponent
// overflows; a number in bounds is then judged by its length. A Plausible
// text converts with strToFloat.
RateVerdict judgeRate(QStringView text, QChar decimalSeparator);
RateVerdict judgeRate(QLatin1StringView text, QChar decimalSeparator);

// "<document>'s rate for <currency> is out of range: <text>" and the like
// for every verdict but Plausible, which has none; the text is cut with
// boundedText.
QString rateFaultMessage(QLatin1StringView document, QLatin1StringView currency,
                         RateVerdict verdict, QStringView text);

} // namespace solvano
