// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/amounttext.h"

namespace solvano {
namespace {

constexpr qsizetype kLongestAmount = 64;

} // namespace

std::optional<QString> amountWithDot(QStringView text) {
    // No amount a 48-bit real holds needs more characters: a longer one
    // would overflow, and its message would quote all of it.
    if (text.size() > kLongestAmount)
        return std::nullopt;
    QString amount;
    amount.reserve(text.size());
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        amount += text[i++];
    bool mark = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            amount += c;
            ++digits;
        } else if ((c == u'.' || c == u',') && !mark) {
            mark = true;
            amount += u'.';
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    return amount;
}

} // namespace solvano
