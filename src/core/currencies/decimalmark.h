// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// The one swap between the dot every stored and published rate is written
// with and the decimal mark a person reads and types (the system's).
namespace solvano {

// A number written with a dot, in `mark`.
inline QString withDecimalMark(QString dotted, QChar mark) {
    if (mark != u'.')
        dotted.replace(u'.', mark);
    return dotted;
}

// A number written in `mark`, with a dot.
inline QString withDot(QString text, QChar mark) {
    if (mark != u'.')
        text.replace(mark, u'.');
    return text;
}

} // namespace solvano
