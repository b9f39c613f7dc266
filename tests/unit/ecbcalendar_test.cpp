// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_printers.h"

#include "core/currencies/boundedtext.h"
#include "core/currencies/ecbcalendar.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using solvano::isAfterToday;
using solvano::latestPublishedDay;
using solvano::newestPlausibleDay;
using solvano::ratesAreDue;

// Wall-clock time in Frankfurt's zone, whose rules choose winter or summer time by the date: 16:15
// on 14 December is 15:15 UTC, while 16:15 on 1 July is 14:15 UTC.
QDateTime berlin(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

// For the cases around a clock change: one UTC time falls on different sides of 16:15 in Frankfurt
// depending on the date.
QDateTime utc(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

// `zone` is an IANA name. One the system does not know gives an invalid QTimeZone, and with it an
// invalid QDateTime.
QDateTime inZone(const char *zone, int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(QByteArray(zone)));
}

// Pins the moment a new day counts as published, between 16:14 and 16:15 Frankfurt time, and the
// days without publication that are stepped over backwards.
TEST(EcbCalendar, LatestPublishedDay) {
    struct Case {
        const char *name;
        QDateTime now;
        QDate expected;
    };
    // At Easter 2026 nothing comes out from Friday 3 to Monday 6 April, so Thursday the 2nd stands
    // until Tuesday at 16:15. 25 to 27 December run from Friday to Sunday and fall back to
    // Thursday the 24th, which is itself a publication day. Noon in New York is 18:00 in
    // Frankfurt, past the switch.
    const Case cases[] = {
        {"Friday evening", berlin(2026, 12, 11, 20, 0), QDate(2026, 12, 11)},
        {"Saturday", berlin(2026, 12, 12, 10, 0), QDate(2026, 12, 11)},
        {"Sunday night", berlin(2026, 12, 13, 23, 59), QDate(2026, 12, 11)},
        {"Monday 15:59", berlin(2026, 12, 14, 15, 59), QDate(2026, 12, 11)},
        {"Monday 16:14", berlin(2026, 12, 14, 16, 14), QDate(2026, 12, 11)},
        {"Monday 16:15", berlin(2026, 12, 14, 16, 15), QDate(2026, 12, 14)},
        {"Monday 16:20", berlin(2026, 12, 14, 16, 20), QDate(2026, 12, 14)},
        {"Tuesday just after midnight", berlin(2026, 12, 15, 0, 5), QDate(2026, 12, 14)},
        {"Good Friday", berlin(2026, 4, 3, 18, 0), QDate(2026, 4, 2)},
        {"Easter Monday", berlin(2026, 4, 6, 18, 0), QDate(2026, 4, 2)},
        {"Tuesday after Easter, morning", berlin(2026, 4, 7, 9, 0), QDate(2026, 4, 2)},
        {"Tuesday after Easter, evening", berlin(2026, 4, 7, 17, 0), QDate(2026, 4, 7)},
        {"1 May, a Friday", berlin(2026, 5, 1, 18, 0), QDate(2026, 4, 30)},
        {"24 December", berlin(2026, 12, 24, 17, 0), QDate(2026, 12, 24)},
        {"25 December", berlin(2026, 12, 25, 17, 0), QDate(2026, 12, 24)},
        {"26 December", berlin(2026, 12, 26, 17, 0), QDate(2026, 12, 24)},
        {"27 December", berlin(2026, 12, 27, 17, 0), QDate(2026, 12, 24)},
        {"28 December", berlin(2026, 12, 28, 17, 0), QDate(2026, 12, 28)},
        {"1 January", berlin(2027, 1, 1, 17, 0), QDate(2026, 12, 31)},
        // Summer time starts on 29 March 2026: 14:20 UTC is 15:20 before it
        // and 16:20 after it in Frankfurt.
        {"Friday before summer time", utc(2026, 3, 27, 14, 20), QDate(2026, 3, 26)},
        {"Monday after summer time", utc(2026, 3, 30, 14, 20), QDate(2026, 3, 30)},
        // Winter time starts on 25 October 2026.
        {"Friday before winter time", utc(2026, 10, 23, 14, 20), QDate(2026, 10, 23)},
        {"Monday after winter time, 15:20", utc(2026, 10, 26, 14, 20), QDate(2026, 10, 23)},
        {"Monday after winter time, 16:20", utc(2026, 10, 26, 15, 20), QDate(2026, 10, 26)},
        // Another zone is read as the same instant.
        {"New York noon",
         QDateTime(QDate(2026, 12, 14), QTime(12, 0),
                   QTimeZone(QByteArrayLiteral("America/New_York"))),
         QDate(2026, 12, 14)},
    };
    for (const Case &c : cases) {
        // The dates alone would not tell which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(latestPublishedDay(c.now), c.expected);
    }
}

TEST(EcbCalendar, EasterSunday) {
    // Each entry is both input, through its year, and expected result. 25 April 2038 and 22 March
    // 2285 are the latest and the earliest dates the Gregorian Easter can take.
    const QDate known[] = {QDate(2024, 3, 31), QDate(2025, 4, 20), QDate(2026, 4, 5),
                           QDate(2027, 3, 28), QDate(2038, 4, 25), QDate(2285, 3, 22)};
    for (const QDate &easter : known)
        EXPECT_EQ(solvano::easterSunday(easter.year()), easter);
}

// The day the rates window shows against Monday 14 December 2026, after
// that day's publication.
TEST(EcbCalendar, DueWhenTheShownDayIsBehindOrNotADate) {
    // Five minutes after the switch, so the latest published day is the 14th itself.
    const QDateTime now = berlin(2026, 12, 14, 16, 20);
    struct Case {
        const char *shown;
        bool due;
    };
    // The 15th is tomorrow, within the day's grace, and is not due; the 16th is past it and is due
    // like an unreadable text. The form is strict: two digits for day and month, four for the
    // year, dots, nothing around it. 31.02.2026 has the form but is no date.
    const Case cases[] = {
        {"14.12.2026", false},  {"15.12.2026", false}, {"16.12.2026", true}, {"01.01.2030", true},
        {"11.12.2026", true},   {"05.01.1999", true},  {"", true},           {"14/12/2026", true},
        {"1.12.2026", true},    {"31.02.2026", true},  {"14.12.26", true},   {" 14.12.2026", true},
        {"14.12.2026 x", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(ratesAreDue(QString::fromLatin1(c.shown), now), c.due);
    }
    // The same Friday that is due at 16:20 is still the latest day at 15:59.
    EXPECT_FALSE(ratesAreDue(QStringLiteral("11.12.2026"), berlin(2026, 12, 14, 15, 59)));
}

// A text longer than any label shows is due without being matched as a day.
TEST(EcbCalendar, DueWhenTheShownDayIsLongerThanAShownText) {
    const QDateTime now = berlin(2026, 12, 14, 16, 20);
    const QString day = QStringLiteral("14.12.2026");
    // Both texts begin with a day that is not due on its own, so it is what follows that makes
    // them due. The first is one character over the limit.
    EXPECT_TRUE(ratesAreDue(day.leftJustified(solvano::kShownTextLimit + 1), now));
    EXPECT_TRUE(ratesAreDue(day + QString(1 << 20, QLatin1Char(' ')), now));
}

// Today is Frankfurt's, with a day's grace for a clock east of it: the
// newest plausible day is tomorrow there, whatever zone `now` is given in.
TEST(EcbCalendar, NewestPlausibleDayIsTomorrowInFrankfurt) {
    struct Case {
        const char *name;
        QDateTime now;
        QDate newest;
    };
    // 23:30 UTC on 16 December is 00:30 on the 17th in Frankfurt, which makes the 18th the newest
    // day. In July the offset is two hours, so 22:59 UTC is already 00:59. Seven in the morning in
    // Tokyo on the 17th is 23:00 on the 16th in Frankfurt.
    const Case cases[] = {
        {"Berlin morning", berlin(2026, 12, 16, 9, 0), QDate(2026, 12, 17)},
        {"Berlin just before midnight", berlin(2026, 12, 16, 23, 59), QDate(2026, 12, 17)},
        {"Berlin just after midnight", berlin(2026, 12, 17, 0, 0), QDate(2026, 12, 18)},
        {"UTC 23:30 is already the next day in Frankfurt", utc(2026, 12, 16, 23, 30),
         QDate(2026, 12, 18)},
        {"UTC 22:59 in summer is already the next day", utc(2026, 7, 1, 22, 59), QDate(2026, 7, 3)},
        {"New York evening is Frankfurt's night", inZone("America/New_York", 2026, 12, 16, 20, 0),
         QDate(2026, 12, 18)},
        {"Tokyo morning is still Frankfurt's evening before",
         inZone("Asia/Tokyo", 2026, 12, 17, 7, 0), QDate(2026, 12, 17)},
        {"New Year's Eve in Berlin", berlin(2026, 12, 31, 12, 0), QDate(2027, 1, 1)},
        {"29 February", berlin(2028, 2, 28, 12, 0), QDate(2028, 2, 29)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(newestPlausibleDay(c.now), c.newest);
        // The two functions must agree on the bound: the newest day itself is still accepted, and
        // the day after it is the first one refused.
        EXPECT_FALSE(isAfterToday(c.newest, c.now));
        EXPECT_FALSE(isAfterToday(c.newest.addDays(-1), c.now));
        EXPECT_TRUE(isAfterToday(c.newest.addDays(1), c.now));
    }
}

// False therefore does not mean that the day is usable; whether it is valid has to be asked
// separately.
TEST(EcbCalendar, NoInvalidDayIsAfterToday) {
    EXPECT_FALSE(isAfterToday(QDate(), berlin(2026, 12, 16, 9, 0)));
}

} // namespace
