// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Amounts and days as a person or a program writes them outside a window.
namespace solvano {

// Digits with at most one decimal mark, a dot or a comma, and an optional
// sign; no grouping ("1,234.56" is refused), no exponent, at most 64
// characters. The amount with a dot, or nothing.
std::optional<QString> amountWithDot(QStringView text);

// The same, with the grouping a person's system writes: where each
// `groupMark` is followed by exactly three digits it groups ("1.000" is a
// thousand where the mark is a dot); otherwise the text is read as above
// ("1.5" is one and a half). A null mark groups nothing.
std::optional<QString> amountWithGrouping(QStringView text, QChar groupMark);

} // namespace solvano
