// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model.h"
#include "core/settingsstore.h"

#include <QChar>
#include <QDateTime>
#include <QString>

// The automatic refresh's save without a window: a document's rates over
// the saved ones, with the factor they give the saved pair, in one save.
namespace solvano {

enum class RefreshOutcome { Saved, NotNewer };

// Saves nothing when the document's day is not newer than the saved day (a
// saved day after today counts as none). Throws what the factor or the save
// throws, having saved nothing.
RefreshOutcome saveRefreshOverSaved(const DocumentRates &document, const QString &address,
                                    const StoredSettings &stored, QChar decimalSeparator,
                                    const QDateTime &now);

} // namespace solvano
