// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace solvano {

// `text` with `from` replaced by `to` among its first `count` characters
// only; the rest stays as it is. Rate texts swap their decimal separator
// where the number stands and leave what follows it alone.
QString replaceInLeading(QString text, qsizetype count, QChar from, QChar to);
QByteArray replaceInLeading(QByteArray text, qsizetype count, char from, char to);

} // namespace solvano
