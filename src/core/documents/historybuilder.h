// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/documents/historydocument.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>
#include <cstdint>
#include <vector>

// The checks every history document passes, whatever its format: the CSV
// and XML readers hand it codes, days and rates as they meet them, with the
// line they are on, and it refuses the first one that fails.
namespace solvano {

// More currencies than the ECB will ever publish; with at most one rate per
// currency and day, it bounds what a 64 MiB document can make us hold.
inline constexpr qsizetype kMaxHistoryCurrencies = 200;

class HistoryBuilder {
public:
    explicit HistoryBuilder(const QDateTime &now);

    // The index of a three-letter upper-case code, adding it the first time.
    // Throws when the text is not such a code or there are too many.
    std::uint16_t currency(QLatin1StringView code, qint64 line);
    std::uint16_t currency(QStringView code, qint64 line);
    // As currency(), but a code already named throws: a CSV header.
    std::uint16_t newCurrency(QLatin1StringView code, qint64 line);

    // Starts a day written yyyy-MM-dd, ending the one before. Throws for a
    // text that is no such day, a day before the ECB's first, after today or
    // already given.
    void beginDay(QLatin1StringView text, qint64 line);
    void beginDay(QStringView text, qint64 line);
    // Adds the current day's rate. Throws for a rate that is not a plain
    // decimal within the bounds, longer than a rate's text holds, or a second
    // one of that currency on the day.
    void addRate(std::uint16_t currency, QLatin1StringView text, qint64 line);
    void addRate(std::uint16_t currency, QStringView text, qint64 line);
    void endDay();

    // The days oldest first. Throws when there is none.
    HistoryDocument finish();

    // Words from the document for a message: cut to kShownTextLimit.
    static QString shown(QLatin1StringView text);
    static QString shown(QStringView text);

private:
    template <typename View> std::uint16_t findOrAdd(View code, qint64 line, bool mustBeNew);
    template <typename View> void beginDayText(View text, qint64 line);
    template <typename View> void addRateText(std::uint16_t currency, View text, qint64 line);

    QDate firstDay_; // the ECB's first rates
    QDate newestDay_;
    HistoryDocument document_;
    std::vector<std::uint16_t> codeSlots_; // by code as a number in base 26: index + 1, or 0
    std::vector<bool> dayGiven_;           // by days since firstDay_
    std::vector<HistoryRate> dayRates_;    // the current day's, copied out at its end
    std::vector<bool> currencyGiven_;      // on the current day, by index
    bool inDay_ = false;
};

} // namespace solvano
