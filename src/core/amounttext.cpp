// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amounttext.h"

namespace solvano {

// Reads amounts and days strictly, giving nothing instead of throwing when the text does not fit.
std::optional<QString> amountWithDot(QStringView text) {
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
            // Either mark becomes a dot, but a second one is refused: "1,5" gives "1.5", while
            // "1,234.56" gives nothing.
            mark = true;
            amount += u'.';
        } else {
            return std::nullopt;
        }
    }
    // Refuses a sign or a mark standing alone, and empty text.
    if (digits == 0)
        return std::nullopt;
    return amount;
}

std::optional<QDate> isoDay(QStringView text) {
    if (text.size() != 10)
        return std::nullopt;
    const QDate day = QDate::fromString(text.toString(), QStringLiteral("yyyy-MM-dd"));
    // Ten characters can still name no real day, as 2023-02-30 does.
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace solvano
