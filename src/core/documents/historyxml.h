// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/documents/historydocument.h"

#include <QByteArrayView>
#include <QDateTime>

namespace solvano {

// The ECB's XML of many days, as its daily feed, its 90-day feed and its
// whole history write them: in the ECB's namespace, each `Cube` with a
// `time` is a day, and each `Cube` inside it with a `currency` is a rate
// (its `rate`). Throws HistoryError for a document that is not XML or has
// no day, naming the line of any fault.
HistoryDocument readHistoryXml(QByteArrayView bytes, const QDateTime &now);

} // namespace solvano
