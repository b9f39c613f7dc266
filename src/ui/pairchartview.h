// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/pairchart.h"

#include <QChartView>

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;

namespace solvano::ui {

// The pair's line drawn with Qt Charts: the days on one axis, the factor on
// the other, with a grid; one line per run of days, the lowest and highest
// points, the chosen day and a euro day marked, each named in the legend.
// Hovering shows the nearest point's day and value.
class PairChartView : public QChartView, public PairChart {
    Q_OBJECT
    Q_DISABLE_COPY(PairChartView)
public:
    explicit PairChartView(QWidget *parent);

    QWidget *widget() override { return this; }
    void setContent(const ChartContent &content) override;
    void setChosen(std::optional<std::size_t> index, const QString &text) override;

    // What a hover at this point of the widget shows, for tests.
    QString hoverTextAt(QPoint position);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::optional<std::size_t> nearestAt(QPoint position) const;
    void showHover(std::size_t index);
    void hideHover();
    QScatterSeries *markSeries(const QString &name, const QColor &color, qreal size);

    ChartContent content_;
    std::optional<std::size_t> chosen_;
    QScatterSeries *chosenMark_ = nullptr;
    QGraphicsRectItem *hoverBox_ = nullptr;
    QGraphicsSimpleTextItem *hoverText_ = nullptr;
};

} // namespace solvano::ui
