// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/leadingtext.h"

#include <algorithm>
#include <utility>

namespace solvano {
namespace {

template <class Text, class Char>
Text replaceLeading(Text text, qsizetype count, Char from, Char to) {
    const qsizetype end = std::min<qsizetype>(count, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == from)
            text[i] = to;
    }
    return text;
}

} // namespace

QString replaceInLeading(QString text, qsizetype count, QChar from, QChar to) {
    return replaceLeading(std::move(text), count, from, to);
}

QByteArray replaceInLeading(QByteArray text, qsizetype count, char from, char to) {
    return replaceLeading(std::move(text), count, from, to);
}

} // namespace solvano
