// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace solvano {

// The largest document the program takes in, downloaded or inflated: 64 MiB,
// six times the ECB's whole history since 1999, small enough that an update
// at the limit stays within a few hundred megabytes (bench/update-memory).
inline constexpr qint64 kMaxDocumentBytes = qint64(64) * 1024 * 1024;

} // namespace solvano
