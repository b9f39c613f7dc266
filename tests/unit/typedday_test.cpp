// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/typedday.h"

#include <gtest/gtest.h>

namespace {

using solvano::readTypedDay;
using State = solvano::TypedDay::State;

// Every keystroke's text, as the day field reads it.
TEST(TypedDay, ReadsTheShortFormAndIsoWithOrWithoutSeparators) {
    struct Case {
        const char *typed;
        State state;
        // Stays {} in the Partial and NotADay rows: a null QDate, so those readings must carry no
        // date at all.
        QDate day;
    };
    // Partial means more typing could still complete a day, NotADay that it can't. "23.03.201"
    // lacks one digit of its year, while in "201-03-23" the separator has already closed a
    // three-digit year. Read day first, 20130323 would have month 13, so only year first fits.
    const Case cases[] = {
        {"", State::Partial, {}},
        {"2", State::Partial, {}},
        {"2303201", State::Partial, {}},
        {"23032013", State::Day, {2013, 3, 23}},
        {"20130323", State::Day, {2013, 3, 23}}, // no 20th month: ISO
        {"23.03.2013", State::Day, {2013, 3, 23}},
        {"23.", State::Partial, {}},
        {"23.03.201", State::Partial, {}},
        {"1.3.2013", State::Day, {2013, 3, 1}},
        {"23/03/2013", State::Day, {2013, 3, 23}},
        {" 23-03-2013 ", State::Day, {2013, 3, 23}},
        {"2013-03-23", State::Day, {2013, 3, 23}},
        {"2013-03-", State::Partial, {}},
        {"2013-3-23", State::Day, {2013, 3, 23}},
        {"31.02.2013", State::NotADay, {}},
        {"31022013", State::NotADay, {}},
        {"2013-02-30", State::NotADay, {}},
        {"230320131", State::NotADay, {}},
        {"123.03.2013", State::NotADay, {}},
        {"201-03-23", State::NotADay, {}},
        {"23.03.2013.", State::NotADay, {}},
        {"23..03", State::NotADay, {}},
        {".23", State::NotADay, {}},
        {"23 marzo", State::NotADay, {}},
        {"٢٣٠٣٢٠١٣", State::NotADay, {}}, // other digits than the program's
    };
    for (const Case &c : cases) {
        // The rows share the same two checks, so a failure needs the typed text to tell which row
        // it was.
        SCOPED_TRACE(c.typed);
        // Decoded as UTF-8 so that the Arabic-Indic row arrives as digits, not as stray Latin-1
        // characters.
        const solvano::TypedDay read = readTypedDay(QString::fromUtf8(c.typed));
        EXPECT_EQ(read.state, c.state);
        EXPECT_EQ(read.day, c.day);
    }
}

} // namespace
