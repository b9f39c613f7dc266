// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/boundedtext.h"

namespace solvano {

// Cuts text to a limit that counts the ellipsis, so it must be at least 1.
QString boundedText(QStringView text, qsizetype limit) {
    if (text.size() <= limit)
        return text.toString();
    return text.first(limit - 1).toString() + QChar(0x2026);
}

} // namespace solvano
