// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/windowopener.h"

#include <QProcess>

namespace solvano::search {

bool WindowOpener::open(const SearchPair &pair) const {
    QStringList arguments{QStringLiteral("show"), pair.amount, pair.from, pair.to};
    if (pair.day)
        arguments << QStringLiteral("--on=") + pair.day->toString(Qt::ISODate);
    return QProcess::startDetached(program_, arguments);
}

} // namespace solvano::search
