// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// A day as a person types it into a day field: the program's short form
// (23.03.2013) or ISO (2013-03-23), with or without separators (23032013,
// 20130323), read at every keystroke.
namespace solvano {

struct TypedDay {
    enum class State {
        Partial, // could still become a day: more digits to come
        Day,     // a whole day, in `day`
        NotADay, // whole, or impossible to complete, and no day
    };
    State state = State::Partial;
    QDate day;
};

// Digits with '.', '/' or '-' between them; anything else is no day. Eight
// digits without separators read as day, month, year, or as ISO when that
// is no day.
TypedDay readTypedDay(const QString &text);

} // namespace solvano
