// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/amounttext.h"

namespace solvano {
namespace {

constexpr qsizetype kLongestAmount = 64;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The whole part's groups: one to three digits, then groups of exactly
// three after each mark, and no mark after them.
bool groupsOfThree(QStringView text, QChar groupMark) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qsizetype run = 0;
    bool grouped = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            ++run;
        } else if (text[i] == groupMark) {
            if (run == 0 || run > 3 || (grouped && run != 3))
                return false;
            grouped = true;
            run = 0;
        } else {
            break;
        }
    }
    if (!grouped || run != 3)
        return false;
    return !text.sliced(i).contains(groupMark);
}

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

std::optional<QString> amountWithGrouping(QStringView text, QChar groupMark) {
    if (text.size() > kLongestAmount)
        return std::nullopt;
    if (groupMark.isNull() || !groupsOfThree(text, groupMark))
        return amountWithDot(text);
    QString ungrouped = text.toString();
    ungrouped.remove(groupMark);
    return amountWithDot(ungrouped);
}

} // namespace solvano
