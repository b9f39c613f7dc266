// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// When the European Central Bank publishes its euro reference rates: on each
// TARGET working day at about 16:00 Frankfurt time. Decides whether the day
// the rates window shows is behind the latest publication.
namespace solvano {

inline const QDate kFirstFixedDay{1999, 1, 1}; // the euro's first day
inline const QDate kFirstEcbDay{1999, 1, 4};   // the ECB's first publication

// Easter Sunday of the Gregorian calendar.
QDate easterSunday(int year);

// Monday to Friday, except 1 January, Good Friday, Easter Monday, 1 May,
// 25 and 26 December.
bool isTargetWorkingDay(QDate day);

// The latest working day whose rates are out at `now`: counted as published
// at 16:15 Europe/Berlin (summer or winter time), a quarter of an hour after
// the ECB's usual time.
QDate latestPublishedDay(const QDateTime &now);

// The newest day a document may give at `now`: tomorrow in Frankfurt, one
// day's grace for a clock in a time zone ahead of it. A later day is planted
// or the fruit of a wrong clock, never the rates of that day.
QDate newestPlausibleDay(const QDateTime &now);

// `day` is later than newestPlausibleDay(now); false for an invalid day.
bool isAfterToday(QDate day, const QDateTime &now);

// The day of a rates text written DD.MM.YYYY; invalid for anything else.
QDate dayOfRatesText(const QString &text);
// A day as the rates window, the settings' "Date" and the tips write it:
// DD.MM.YYYY.
QString ratesDayText(QDate day);

// The rates shown for `shownDay` (a DD.MM.YYYY text) are older than the latest
// publication at `now`. A text that is not such a date, or is longer than
// kShownTextLimit, is always due, and so is a day after today: such rates
// were never the ECB's.
bool ratesAreDue(const QString &shownDay, const QDateTime &now);

} // namespace solvano
