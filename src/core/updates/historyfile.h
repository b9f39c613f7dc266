// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/documents/historydocument.h"

namespace solvano {

// Reads a ZIP (by its signature) whose first entry ending in ".csv" is the
// ECB's CSV history, or else an ECB XML document with one or more days.
// Throws HistoryError when the document fails any check: see historyfile.cpp.
// `now` bounds the newest day (isAfterToday in ecbcalendar.h).
HistoryDocument readHistoryDocument(QByteArrayView bytes, const QDateTime &now);

} // namespace solvano
