// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>

// The seventeen currencies, the conversion factor between two of them, and
// the conversion of an amount by that factor.
namespace solvano {

// The six currencies whose euro rate the user edits (rates window Edit1..Edit6).
using EditableRateTexts = std::array<QString, 6>;

QStringList currencyNames(); // in the order the combo boxes list them

// One of the six whose euro rate is edited rather than fixed.
bool hasEditableRate(const QString &name);

// Which rate texts a factor reads. The configuration's Next reads all six
// whichever currencies are chosen, so any unreadable one fails it; the
// automatic refresh and the settings load read only those of the pair.
enum class RatesRead { AllSix, PairOnly };

// Units of `primary` per unit of `secondary`, as text with 6 decimals. Every
// step is held as a 48-bit real. A name outside the table matches nothing:
// an unknown primary gives 0, an unknown secondary leaves the primary's rate.
// Throws ConvertError on the first rate text read that is not a number.
QString conversionFactorText(const QString &primary, const QString &secondary,
                             const EditableRateTexts &rateTexts, QChar decimalSeparator,
                             RatesRead read = RatesRead::AllSix);

// The amount divided by the factor, as text with 2 decimals (the exponent
// form beyond 14 digits before the point). The amount and the quotient are held as 48-bit reals.
// Throws ConvertError when either text is not a number, MathError for a zero
// factor or a value beyond the 48-bit range.
QString convertedAmount(const QString &amountText, const QString &factorText,
                        QChar decimalSeparator);

} // namespace solvano
