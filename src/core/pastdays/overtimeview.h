// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"
#include "core/history/historystore.h"
#include "core/pastdays/pairconversion.h"
#include "core/pastdays/pairseries.h"
#include "core/settings/seriesrange.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

// The state of the "Rates over time" window: the pair, the amount, the
// chosen day and the range, the history held for the pair, and what follows
// from them: the series over the range and the conversion on the day. The
// window writes the user's choices here and shows what it answers.
namespace solvano {

struct OverTimeChoice {
    QString from = QStringLiteral("EUR"); // ISO codes, or the text typed when neither
    QString to = QStringLiteral("EUR");
    QString amount = QStringLiteral("1"); // as typed, in the system's notation
    QDate day;
    SeriesRange range = SeriesRange::OneYear;
};

// The conversion on the chosen day, for people.
struct DayAnswer {
    QString factor; // with the system's separator; empty when there is no rate
    QString result;
    QString line; // which rate, of which day and why; or why there is none
};

class OverTimeView {
public:
    const OverTimeChoice &choice() const { return choice_; }
    // Whether the pair changed: its history is then read again (setHistory).
    bool setPair(const QString &from, const QString &to);
    // Whether the range changed, and with it the series.
    bool setRange(SeriesRange range);
    void setDay(QDate day) { choice_.day = day; }
    void setAmount(const QString &amount) { choice_.amount = amount; }

    // The codes whose history the pair needs (none for a text that is no
    // currency).
    QStringList pairCodes() const;
    // The history held for the pair, from 1999 to `today`.
    void setHistory(HistorySnapshot history, QDate today);
    const HistorySnapshot &history() const { return history_; }
    // The whole history since 1999 is held.
    bool holdsWholeHistory() const;

    const PairSeries &series() const { return series_; }

    // Today from the saved rates, as the main window converts; a past day
    // from the history.
    DayAnswer answer(const TodayRates &todayRates, QDate today, QChar separator,
                     std::optional<Language> language) const;

private:
    void computeSeries();

    OverTimeChoice choice_;
    HistorySnapshot history_;
    QDate today_;
    PairSeries series_;
};

} // namespace solvano
