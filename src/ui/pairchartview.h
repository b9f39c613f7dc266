// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/pairchart.h"

#include <QChartView>

class QAbstractSeries;
class QCategoryAxis;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QXYSeries;

namespace solvano::ui {

// The pair's line drawn with Qt Charts: the days on one axis, the factor on
// the other, with a grid; one line per run of days, the lowest and highest
// points, the chosen day and a euro day marked, each named in the legend.
// The lowest, highest and chosen points carry captions inside the plot.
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

    // The captions shown beside the lowest, highest and chosen points, with
    // their boxes in the chart's scene, for tests.
    struct ShownCaption {
        QString text;
        QRectF box;
    };
    std::vector<ShownCaption> captions() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::optional<std::size_t> nearestAt(QPoint position) const;
    void showHover(std::size_t index);
    void hideHover();
    QScatterSeries *markSeries(const QColor &color, qreal size);
    void addSeries(QXYSeries *series);
    void showInLegend(QAbstractSeries *series, bool shown);
    QLineSeries *line(std::size_t run);
    void setDayAxis(const ChartContent &content);
    void placeCaptions();

    // A point's caption: its text in a box, drawn over the plot.
    struct Caption {
        QGraphicsRectItem *box = nullptr;
        QGraphicsSimpleTextItem *text = nullptr;
        std::optional<std::size_t> index;
    };
    Caption makeCaption(const QColor &color);
    void setCaption(Caption &caption, std::optional<std::size_t> index, const QString &text);

    ChartContent content_;
    std::optional<std::size_t> chosen_;
    // Made once and refilled: a new pair or range replaces their points,
    // which costs Qt Charts far less than new series.
    QCategoryAxis *days_ = nullptr;
    QValueAxis *values_ = nullptr;
    std::vector<QLineSeries *> lines_; // one per run of days
    QScatterSeries *lowestMark_ = nullptr;
    QScatterSeries *highestMark_ = nullptr;
    QLineSeries *euroLine_ = nullptr;
    QScatterSeries *chosenMark_ = nullptr;
    Caption lowestCaption_;
    Caption highestCaption_;
    Caption chosenCaption_;
    QGraphicsRectItem *hoverBox_ = nullptr;
    QGraphicsSimpleTextItem *hoverText_ = nullptr;
};

} // namespace solvano::ui
