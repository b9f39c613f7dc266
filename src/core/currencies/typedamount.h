// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// An amount typed in a window, converted by a factor as the main window
// converts it: read with the system's separator, then once more with the
// commas among its first 15 characters read as dots; "...." when neither
// reads. The result has two decimals and the system's separator.
namespace solvano {

QString convertTypedAmount(const QString &amountText, const QString &factorWithDot,
                           QChar separator);

} // namespace solvano
