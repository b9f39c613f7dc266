// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"
#include "core/pastdays/pairseries.h"

#include <QChar>
#include <QString>
#include <optional>

// What is written about a pair's series: for programs (Copy, CSV: ISO days,
// a dot) and for people (the summary line, a point, the chart's marks: days
// as 22.03.2013, the system's decimal separator, the program's language).
namespace solvano {

// "2013-03-22\t1.294800" per point, each line ending in a newline.
QString seriesTabText(const PairSeries &series);
// The same with a header naming the pair ("day,USD per EUR") and commas.
QString seriesCsvText(const PairSeries &series, const QString &from, const QString &to);

// "From 04.01.1999 to 13.04.2026: lowest 0,8252 on 26.10.2000, highest
// 1,599 on 15.07.2008, change +12,34 %."; a fixed pair names its rate. Values
// as each point shows them (SeriesPoint::shown).
QString seriesSummary(const PairSeries &series, QChar separator, std::optional<Language> language);

// A point for people: "22.03.2013: 1,2948".
QString pointText(const SeriesPoint &point, QChar separator);

// The factor with the system's separator.
QString factorForPeople(const QString &factorWithDot, QChar separator);

// The chart's marks: "fixed", "lowest", "highest", "HRK: euro since ...".
QString fixedMark(std::optional<Language> language);
QString lowestMark(std::optional<Language> language);
QString highestMark(std::optional<Language> language);
QString euroDayMark(const QString &code, QDate day, std::optional<Language> language);

} // namespace solvano
