// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QLatin1StringView>
#include <QStringView>
#include <optional>

// A day written exactly yyyy-MM-dd, the one way every face and document
// writes one: the command line's days, the search's, the ECB's documents
// and the settings' rate days. Read by hand: a batch and a history read one
// on each of their lines, and Qt's date parser costs more than the rest.
namespace solvano {

namespace isoday_detail {
inline char16_t unitAt(QStringView text, qsizetype i) {
    return text[i].unicode();
}
inline char16_t unitAt(QLatin1StringView text, qsizetype i) {
    return char16_t(static_cast<unsigned char>(text[i].toLatin1()));
}
} // namespace isoday_detail

template <typename View> std::optional<QDate> isoDayOf(View text) {
    using isoday_detail::unitAt;
    if (text.size() != 10 || unitAt(text, 4) != u'-' || unitAt(text, 7) != u'-')
        return std::nullopt;
    auto number = [&text](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = unitAt(text, i);
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

inline std::optional<QDate> isoDay(QStringView text) {
    return isoDayOf(text);
}
inline std::optional<QDate> isoDay(QLatin1StringView text) {
    return isoDayOf(text);
}

} // namespace solvano
