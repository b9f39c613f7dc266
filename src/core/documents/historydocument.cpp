// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/historydocument.h"

namespace solvano {

// Answers from the two ends of the day list, which relies on its being sorted, and counts rates by
// adding up the days.
QDate HistoryDocument::first() const {
    return days.empty() ? QDate() : days.front().day;
}

QDate HistoryDocument::last() const {
    return days.empty() ? QDate() : days.back().day;
}

qsizetype HistoryDocument::rateCount() const {
    qsizetype count = 0;
    for (const HistoryDay &day : days)
        count += static_cast<qsizetype>(day.rates.size());
    return count;
}

} // namespace solvano
