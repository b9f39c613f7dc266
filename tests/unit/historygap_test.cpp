// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_printers.h"

#include "core/history/historygap.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using solvano::HistoryGap;

QDateTime berlin(int y, int mo, int d, int h) {
    return QDateTime(QDate(y, mo, d), QTime(h, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

// Only the ECB's working days after the newest day held count, and only
// when the store holds the whole history; the latest publication alone is
// the daily rates' to bring.
TEST(HistoryGap, WhichFeedFillsTheDaysAfterTheNewestHeld) {
    struct Case {
        const char *name;
        bool whole;
        QDate newest;
        QDateTime now;
        HistoryGap expected;
    };
    const QDateTime tuesday = berlin(2026, 12, 15, 17); // the 15th is published
    const Case cases[] = {
        {"not the whole history", false, QDate(2026, 12, 8), tuesday, HistoryGap::None},
        {"nothing held", true, QDate(), tuesday, HistoryGap::None},
        {"up to date", true, QDate(2026, 12, 15), tuesday, HistoryGap::None},
        {"only the latest missing", true, QDate(2026, 12, 14), tuesday, HistoryGap::None},
        {"before 16:15 the 14th is the latest", true, QDate(2026, 12, 11), berlin(2026, 12, 15, 12),
         HistoryGap::None},
        {"Friday held, Monday missing", true, QDate(2026, 12, 11), tuesday, HistoryGap::Recent},
        {"a week away", true, QDate(2026, 12, 8), tuesday, HistoryGap::Recent},
        {"Christmas: the 28th is the next working day after the 24th", true, QDate(2026, 12, 24),
         berlin(2026, 12, 28, 17), HistoryGap::None},
        {"the 90-day feed reaches the first day missing", true, QDate(2026, 9, 18), tuesday,
         HistoryGap::Recent},
        {"one working day beyond its reach", true, QDate(2026, 9, 17), tuesday, HistoryGap::Whole},
        {"a year away", true, QDate(2025, 12, 1), tuesday, HistoryGap::Whole},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(solvano::historyGap(c.whole, c.newest, c.now), c.expected);
    }
}

} // namespace
