// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/typedday.h"

#include <QStringList>

namespace solvano {
namespace {

using State = TypedDay::State;

// Gives Day or NotADay, never Partial, so callers pass only complete numbers: 31.02.2013 ends as
// NotADay.
TypedDay whole(int year, int month, int day) {
    const QDate date(year, month, day);
    return date.isValid() ? TypedDay{State::Day, date} : TypedDay{State::NotADay, {}};
}

// No digits at all count as Partial too. 20130323 is tried as day 20, month 13, which fails, and
// then reads as 2013, 03, 23.
TypedDay digitsOnly(const QString &digits) {
    if (digits.size() < 8)
        return {};
    if (digits.size() > 8)
        return {State::NotADay, {}};
    const TypedDay dayFirst =
        whole(digits.mid(4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
    if (dayFirst.state == State::Day)
        return dayFirst;
    return whole(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6).toInt());
}

bool isSeparator(QChar c) {
    return c == u'.' || c == u'/' || c == u'-';
}

} // namespace

TypedDay readTypedDay(const QString &typed) {
    const QString text = typed.trimmed();
    QStringList parts{QString()};
    for (QChar c : text) {
        // isDigit() also accepts the digits of other scripts; the second test keeps to ASCII.
        if (c.isDigit() && c.unicode() < 128)
            parts.last() += c;
        else if (isSeparator(c) && !parts.last().isEmpty() && parts.size() < 3)
            parts << QString();
        else
            return {State::NotADay, {}};
    }
    if (parts.size() == 1)
        return digitsOnly(parts[0]);
    // ISO begins with its four-digit year; the short form ends with it.
    const bool iso = parts[0].size() > 2;
    const int yearPart = iso ? 0 : 2;
    if (iso && parts[0].size() != 4)
        return {State::NotADay, {}};
    // Too long a part is refused before a missing one is looked for, as no further digit can mend
    // it.
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i].size() > (i == yearPart ? 4 : 2))
            return {State::NotADay, {}};
    }
    // Only the year must be full: 2013-03-2 is already 2 March.
    if (parts.size() < 3 || parts[2].isEmpty() || parts[yearPart].size() < 4)
        return {};
    const int year = parts[yearPart].toInt();
    return iso ? whole(year, parts[1].toInt(), parts[2].toInt())
               : whole(year, parts[1].toInt(), parts[0].toInt());
}

} // namespace solvano
