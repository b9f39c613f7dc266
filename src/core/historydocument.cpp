// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/historydocument.h"

#include "core/historycsv.h"
#include "core/historyxml.h"
#include "core/historyzip.h"

namespace solvano {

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

// The archive's checks are in historyzip.cpp, the shapes' in historycsv.cpp
// and historyxml.cpp, and those of every code, day and rate in
// historybuilder.cpp.
HistoryDocument readHistoryDocument(QByteArrayView bytes, const QDateTime &now) {
    if (isZip(bytes)) {
        const QByteArray csv = inflatedHistoryCsv(bytes);
        return readHistoryCsv(csv, now);
    }
    return readHistoryXml(bytes, now);
}

} // namespace solvano
