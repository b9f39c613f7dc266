// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Text from outside (a server's day, rate or reason phrase, a value of the
// settings file) is cut before it reaches a label, a tooltip or a message,
// so that laying it out never costs more than a moment.
namespace solvano {

inline constexpr qsizetype kShownTextLimit = 64;

// At most `limit` characters: a longer text keeps its first limit - 1 and
// ends in an ellipsis.
QString boundedText(QStringView text, qsizetype limit = kShownTextLimit);

} // namespace solvano
