// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/ecbcalendar.h"

#include "core/currencies/boundedtext.h"

#include <QTime>
#include <QTimeZone>

namespace solvano {
namespace {

QTimeZone frankfurt() {
    // Without the time zone database, Central European winter time is the
    // nearer guess: at worst the refresh comes an hour late in summer.
    static const QTimeZone zone = [] {
        QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
        return berlin.isValid() ? berlin : QTimeZone(3600);
    }();
    return zone;
}

const QTime kCountedAsPublished(16, 15);

} // namespace

// The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
QDate easterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

bool isTargetWorkingDay(QDate day) {
    if (day.dayOfWeek() > 5)
        return false;
    const int month = day.month();
    const int dom = day.day();
    if ((month == 1 && dom == 1) || (month == 5 && dom == 1) ||
        (month == 12 && (dom == 25 || dom == 26)))
        return false;
    const QDate easter = easterSunday(day.year());
    return day != easter.addDays(-2) && day != easter.addDays(1);
}

QDate latestPublishedDay(const QDateTime &now) {
    const QDateTime local = now.toTimeZone(frankfurt());
    QDate day = local.date();
    if (local.time() < kCountedAsPublished)
        day = day.addDays(-1);
    while (!isTargetWorkingDay(day))
        day = day.addDays(-1);
    return day;
}

QDate newestPlausibleDay(const QDateTime &now) {
    return now.toTimeZone(frankfurt()).date().addDays(1);
}

bool isAfterToday(QDate day, const QDateTime &now) {
    return day.isValid() && day > newestPlausibleDay(now);
}

namespace {
const QString kRatesDayFormat = QStringLiteral("dd.MM.yyyy");
} // namespace

// Exactly DD.MM.YYYY in ASCII digits, checked by hand: every book of rates
// reads its day, and a regular expression would bring its compiler into
// memory at start.
QDate dayOfRatesText(const QString &text) {
    if (text.size() != 10)
        return QDate();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool ok = (i == 2 || i == 5) ? c == u'.' : (c >= u'0' && c <= u'9');
        if (!ok)
            return QDate();
    }
    return QDate::fromString(text, kRatesDayFormat);
}

QString ratesDayText(QDate day) {
    return day.toString(kRatesDayFormat);
}

bool ratesAreDue(const QString &shownDay, const QDateTime &now) {
    if (shownDay.size() > kShownTextLimit)
        return true;
    const QDate shown = dayOfRatesText(shownDay);
    return !shown.isValid() || isAfterToday(shown, now) || shown < latestPublishedDay(now);
}

} // namespace solvano
