// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The chart of a pair's series, as the "Rates over time" window sees it.
// Qt Charts and what it loads stay out of the program until that window
// first opens: the chart is made by a module of its own (chartmodule.cpp),
// which knows nothing of the program but this interface. Plain data goes
// in; the window gets the user's choice of a point back.
namespace solvano::ui {

struct ChartContent {
    // x: a day as chartX() gives it; y: the factor. A new line starts at
    // each of runStarts: nothing is drawn across a gap.
    std::vector<QPointF> points;
    std::vector<std::size_t> runStarts;
    QString lineName; // "USD per EUR", the legend's entry for the line
    QString title;    // above the chart: "fixed" for a fixed pair, or empty
    std::optional<std::size_t> lowest;
    std::optional<std::size_t> highest;
    QString lowestName; // the legend's entries for the marks: "lowest"
    QString highestName;
    QString lowestText; // beside the points, inside the plot: "26.10.2000: 0,8252"
    QString highestText;
    std::optional<QDate> euroDay; // drawn as an upright line
    QString euroDayText;
    QString emptyText; // shown alone when there are no points
    // The days' axis: a label and a grid line on each of dayTicks, written
    // as dayFormat ("dd.MM.yy", "MM.yyyy", "yyyy").
    std::vector<QDate> dayTicks;
    QString dayFormat;
    // The values' axis: from valueLow to valueHigh, a label and a grid line
    // every valueStep, with valueDecimals decimals.
    double valueLow = 0;
    double valueHigh = 1;
    double valueStep = 0.2;
    int valueDecimals = 1;
    QLocale numbers; // the system's decimal separator, no grouping
};

// A day as the chart's x: noon of that day in local time, in milliseconds.
inline double chartX(QDate day) {
    return double(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch());
}

class PairChart {
public:
    virtual ~PairChart() = default;
    // Owned by the parent given to the factory.
    virtual QWidget *widget() = 0;
    virtual void setContent(const ChartContent &content) = 0;
    // The chosen day's point, marked and captioned with `text`; nothing for
    // none.
    virtual void setChosen(std::optional<std::size_t> index, const QString &text) = 0;

    // A click on the chart, or Left, Right, Home, End on the focused chart,
    // chose this point.
    std::function<void(std::size_t index)> pointChosen;
    // What hovering over a point shows: "22.03.2013: 1,294800".
    std::function<QString(std::size_t index)> pointText;
};

using PairChartFactory = std::function<PairChart *(QWidget *parent)>;

} // namespace solvano::ui
