// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/typedamount.h"

#include "core/currencies/currency.h"
#include "core/currencies/decimalmark.h"
#include "core/currencies/leadingtext.h"
#include "platform/errors.h"

namespace solvano {

// Converts a typed amount in up to two readings. The factor comes with a dot and is rewritten
// first, since convertedAmount() reads both texts with one separator.
QString convertTypedAmount(const QString &amountText, const QString &factorWithDot,
                           QChar separator) {
    if (amountText.isEmpty())
        return {};
    const QString factor = withDecimalMark(factorWithDot, separator);
    try {
        return convertedAmount(amountText, factor, separator);
    } catch (const Error &) {
    }
    // With a dot as the separator, "12,5" reads here as 12.5.
    try {
        return convertedAmount(replaceInLeading(amountText, 15, QLatin1Char(','), QLatin1Char('.')),
                               factor, separator);
    } catch (const Error &) {
    }
    return QStringLiteral("....");
}

} // namespace solvano
