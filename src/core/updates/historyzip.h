// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace solvano {

// The bytes begin as a ZIP archive's first entry does.
bool isZip(QByteArrayView bytes);

// The first entry of the archive whose name ends in ".csv" (in any letter
// case), inflated. At most kMaxDocumentBytes are inflated, whatever size the
// archive declares. Throws HistoryError for an archive without such an
// entry, one larger than that, or a damaged archive.
QByteArray inflatedHistoryCsv(QByteArrayView zip);

} // namespace solvano
