// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/documents/historydocument.h"

#include <QByteArrayView>
#include <QDateTime>

namespace solvano {

// The ECB's CSV history: a header `Date,USD,JPY,...,` and one line per day,
// `2026-04-13,1.1684,186.75,...,`, in any order; `N/A` and empty cells are
// no rate, and the comma ending every line is the ECB's. Lines end in LF or
// CR LF; blank lines are passed over. Throws HistoryError naming the line.
HistoryDocument readHistoryCsv(QByteArrayView bytes, const QDateTime &now);

} // namespace solvano
