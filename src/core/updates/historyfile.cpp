// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/historyfile.h"

#include "core/documents/historycsv.h"
#include "core/documents/historyxml.h"
#include "core/updates/historyzip.h"

namespace solvano {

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
