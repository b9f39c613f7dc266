// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/ecbcalendar.h"
#include "core/history/historystore.h"

#include <QDate>
#include <QString>
#include <variant>

// A currency's euro rate on a day, by the ECB's history and the fixed rates:
// the rate the ECB published on its latest publication day on or before
// that day, never interpolated and never carried over a gap; a currency the
// euro replaced has its fixed rate from its euro day, and the ECB's rate of
// the day used before it.
namespace solvano {

// Units per euro, and where they came from.
struct DayRate {
    enum class Origin { Fixed, Ecb };
    QString code;
    Origin origin = Origin::Ecb;
    QString text; // with a dot, as the ECB or the Council wrote it
    QDate day;    // Ecb: the publication day used; Fixed: the euro day
    long double perEuro = 0;
};

// Why a currency has no rate on a day.
struct NoDayRate {
    enum class Reason {
        BeforeFirstRate, // `since` is the first day with one
        AfterToday,
        NotPublished,     // the ECB published on `dayUsed`, not this currency
        OwnRateOnlyToday, // the Colombian peso: the user's rate of today alone
        NotHeld,          // no document the store holds covered the day
        OnlyPastDays,     // a code the history holds that has no rate of today
        Unreadable,       // the store's row of `dayUsed` fails the import's checks
    };
    QString code;
    Reason reason;
    QDate day;
    QDate dayUsed;
    QDate since;
    QString store{}; // Unreadable: the store's path
};

using DayRateResult = std::variant<DayRate, NoDayRate>;

// `code` is one of the program's currencies or a code the history holds.
DayRateResult rateOnDay(const QString &code, QDate day, const HistorySnapshot &history,
                        QDate today);

// The day the euro replaced the currency, for one with a fixed rate.
QDate euroDayOf(const QString &code);

} // namespace solvano
