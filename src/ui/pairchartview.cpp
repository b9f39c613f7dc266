// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pairchartview.h"

#include "ui/captionplacement.h"

#include <QCategoryAxis>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

namespace solvano::ui {

// Builds everything with a fixed place in the chart once; setContent and setChosen later refill
// these same series and captions. The two axes come before the first series, because addSeries
// attaches each series to both of them.
PairChartView::PairChartView(QWidget *parent) : QChartView(new QChart, parent) {
    setObjectName(QStringLiteral("PairChart"));
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumHeight(220);
    // The focused chart says so: Left and Right move the chosen day.
    setStyleSheet(QStringLiteral("QChartView { border: 2px solid transparent; }"
                                 "QChartView:focus { border: 2px solid palette(highlight); }"));
    QChart *chart = this->chart();
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    days_ = new QCategoryAxis;
    days_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    values_ = new QValueAxis;
    // Dynamic ticks are placed by an anchor and an interval, which setContent sets, instead of by
    // a fixed number of ticks.
    values_->setTickType(QValueAxis::TicksDynamic);
    chart->addAxis(days_, Qt::AlignBottom);
    chart->addAxis(values_, Qt::AlignLeft);

    line(0); // the line first, so that the marks are drawn over it
    lowestMark_ = markSeries(QColor(0x2e, 0x7d, 0x32), 9);
    highestMark_ = markSeries(QColor(0xc6, 0x28, 0x28), 9);
    euroLine_ = new QLineSeries;
    QPen pen(QColor(0x6a, 0x1b, 0x9a));
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    euroLine_->setPen(pen);
    addSeries(euroLine_);
    chosenMark_ = markSeries(QColor(0xef, 0x6c, 0x00), 12);
    lowestCaption_ = makeCaption(lowestMark_->color());
    highestCaption_ = makeCaption(highestMark_->color());
    chosenCaption_ = makeCaption(chosenMark_->color());
    // The plot moves when the axes' labels or the window's size change.
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeCaptions(); });
}

// The box is a child of the chart and the text a child of the box, so moving, showing or hiding
// the box takes the text along. The z value of 10 lifts it over the series, and below the hover
// box at 20.
PairChartView::Caption PairChartView::makeCaption(const QColor &color) {
    Caption caption;
    caption.box = new QGraphicsRectItem(chart());
    QColor background = palette().base().color();
    background.setAlpha(225);
    caption.box->setBrush(background);
    caption.box->setPen(QPen(color));
    caption.box->setZValue(10);
    caption.text = new QGraphicsSimpleTextItem(caption.box);
    caption.text->setBrush(color.darker(130));
    caption.text->setFont(font());
    caption.box->hide();
    return caption;
}

// Sets what a caption says and which point it belongs to, but not where it goes: placeCaptions
// does that, and setChosen runs it afterwards. An empty text drops the index too, so the caption
// then counts as belonging to no point.
void PairChartView::setCaption(Caption &caption, std::optional<std::size_t> index,
                               const QString &text) {
    caption.index = text.isEmpty() ? std::nullopt : index;
    caption.text->setText(text);
    // Padding of 3 at the sides and 1 above and below: a text of 40 by 14 gets a box of 46 by 16,
    // and sits at (3, 1) in it.
    const QRectF box = caption.text->boundingRect().adjusted(-3, -1, 3, 1);
    caption.box->setRect(QRectF(QPointF(0, 0), box.size()));
    caption.text->setPos(3, 1);
    caption.box->setVisible(bool(caption.index));
}

// Beside their points, inside the plot, clear of each other.
void PairChartView::placeCaptions() {
    std::vector<Caption *> shown;
    std::vector<CaptionToPlace> toPlace;
    for (Caption *caption : {&lowestCaption_, &highestCaption_, &chosenCaption_}) {
        // setContent replaces content_ before it resets the captions, and a change of the plot
        // area can call this in between. An index left from longer content is therefore checked
        // before it is used.
        if (!caption->index || *caption->index >= content_.points.size()) {
            caption->box->hide();
            continue;
        }
        shown.push_back(caption);
        toPlace.push_back({chart()->mapToPosition(content_.points[*caption->index]),
                           caption->box->rect().size()});
    }
    // The boxes are matched to the captions by position, so the result needs one box per entry of
    // toPlace in the same order. The ui:: is needed because the member of the same name hides the
    // free function.
    const std::vector<QRectF> boxes = ui::placeCaptions(chart()->plotArea(), toPlace);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->box->setRect(QRectF(QPointF(0, 0), boxes[i].size()));
        shown[i]->box->setPos(boxes[i].topLeft());
        shown[i]->box->show();
    }
}

// Texts and scene rectangles of the visible captions, in the order lowest, highest, chosen.
std::vector<PairChartView::ShownCaption> PairChartView::captions() const {
    std::vector<ShownCaption> shown;
    for (const Caption *caption : {&lowestCaption_, &highestCaption_, &chosenCaption_}) {
        if (caption->box->isVisible())
            shown.push_back({caption->text->text(), caption->box->sceneBoundingRect()});
    }
    return shown;
}

// A label on each round day the content names.
void PairChartView::setDayAxis(const ChartContent &content) {
    // The labels come as a list of their own, so removing categories does not disturb the loop.
    for (const QString &label : days_->categoriesLabels())
        days_->remove(label);
    if (content.points.empty())
        return;
    const double first = content.points.front().x();
    const double last = content.points.back().x();
    days_->setStartValue(first);
    // With a single point first and last are equal; the added millisecond keeps the range from
    // being empty.
    days_->setRange(first, std::max(last, first + 1));
    // A label on the last day is centred on the plot's right edge: room for
    // its right half.
    const QString widest = content.numbers.toString(QDate(2000, 12, 28), content.dayFormat);
    QMargins margins = chart()->margins();
    margins.setRight(QFontMetrics(days_->labelsFont()).horizontalAdvance(widest) / 2 + 4);
    chart()->setMargins(margins);
    // The axis takes a category only when its label is new and its value lies above the one
    // before. The ticks must therefore ascend, and dayFormat must write each of them differently.
    for (QDate day : content.dayTicks) {
        const double x = chartX(day);
        if (x >= first && x <= last)
            days_->append(content.numbers.toString(day, content.dayFormat), x);
    }
}

// The series has to be in the chart before an axis can be attached to it. All series share the two
// axes, so one mapping between values and positions holds for all of them.
void PairChartView::addSeries(QXYSeries *series) {
    chart()->addSeries(series);
    series->attachAxis(days_);
    series->attachAxis(values_);
}

// Hides or shows the legend's entry alone; the series itself stays in the chart.
void PairChartView::showInLegend(QAbstractSeries *series, bool shown) {
    const QList<QLegendMarker *> markers = chart()->legend()->markers(series);
    if (!markers.isEmpty())
        markers.first()->setVisible(shown);
}

QScatterSeries *PairChartView::markSeries(const QColor &color, qreal size) {
    auto *mark = new QScatterSeries;
    mark->setColor(color);
    mark->setBorderColor(color);
    mark->setMarkerSize(size);
    addSeries(mark);
    return mark;
}

// The line of a run, made when first needed, drawn below the marks.
QLineSeries *PairChartView::line(std::size_t run) {
    // The lines are a pool that grows on demand and is kept between contents: asking for run 2
    // with one line held makes two more.
    while (lines_.size() <= run) {
        auto *line = new QLineSeries;
        line->setColor(QColor(0x20, 0x4a, 0x87));
        addSeries(line);
        line->setVisible(true);
        lines_.push_back(line);
    }
    return lines_[run];
}

// Replaces all that is drawn. The axes are set first, then the runs, the marks and the euro line,
// and setChosen comes last because it places the captions for the finished state. The points must
// ascend by x: the day axis takes its range from the first and last, and nearestAt searches them
// by halves.
void PairChartView::setContent(const ChartContent &content) {
    hideHover();
    content_ = content;
    chosen_.reset();
    QChart *chart = this->chart();
    chart->setLocalizeNumbers(true);
    chart->setLocale(content.numbers);
    chart->setTitle(content.points.empty() ? content.emptyText : content.title);

    setDayAxis(content);
    if (!content.points.empty()) {
        values_->setRange(content.valueLow, content.valueHigh);
        // Ticks count from the lower end: low 0, high 1 and step 0.2 give 0, 0.2, 0.4 and so on up
        // to 1.
        values_->setTickAnchor(content.valueLow);
        values_->setTickInterval(content.valueStep);
    }
    // Only %1 is replaced, so 4 decimals give the format "%.4f".
    values_->setLabelFormat(QStringLiteral("%.%1f").arg(content.valueDecimals));
    // No day to draw: the message alone, no axes of the last pair's days and
    // values.
    days_->setVisible(!content.points.empty());
    values_->setVisible(!content.points.empty());

    const std::size_t runs = content.runStarts.size();
    for (std::size_t run = 0; run < std::max(runs, lines_.size()); ++run) {
        QLineSeries *series = line(run);
        if (run >= runs) {
            series->clear();
            showInLegend(series, false);
            continue;
        }
        const std::size_t begin = content.runStarts[run];
        // A run ends where the next begins, and the last one at the end of the points: starts 0
        // and 5 with 8 points give 0 to 4 and 5 to 7.
        const std::size_t end = run + 1 < runs ? content.runStarts[run + 1] : content.points.size();
        series->setName(content.lineName);
        series->replace(QList<QPointF>(content.points.begin() + qsizetype(begin),
                                       content.points.begin() + qsizetype(end)));
        series->setPointsVisible(end - begin == 1); // a lone day is a dot
        showInLegend(series, run == 0);             // one entry for all the line's runs
    }

    // The lowest and highest carry their day and value in a caption beside
    // the point; the legend names them.
    auto extreme = [&](QScatterSeries *mark, Caption &caption, std::optional<std::size_t> index,
                       const QString &name, const QString &text) {
        if (index && *index >= content.points.size())
            index.reset();
        mark->clear();
        mark->setName(name);
        if (index)
            mark->append(content.points[*index]);
        showInLegend(mark, bool(index));
        setCaption(caption, index, text);
    };
    extreme(lowestMark_, lowestCaption_, content.lowest, content.lowestName, content.lowestText);
    // When both are the same point, only the lowest is marked; a second mark and caption would
    // cover the first.
    extreme(highestMark_, highestCaption_,
            content.highest != content.lowest ? content.highest : std::nullopt, content.highestName,
            content.highestText);

    euroLine_->clear();
    euroLine_->setName(content.euroDayText);
    const bool euroDayShown = content.euroDay && !content.points.empty();
    if (euroDayShown) {
        const double x = chartX(*content.euroDay);
        // Two points at the same x, from the bottom to the top of the value range, make the
        // upright line.
        euroLine_->append(x, content.valueLow);
        euroLine_->append(x, content.valueHigh);
    }
    showInLegend(euroLine_, euroDayShown);
    // Clears the mark and caption of a day chosen in the previous content, and places the captions
    // of the lowest and highest.
    setChosen(std::nullopt, QString());
    chart->legend()->setVisible(!content.points.empty());
}

// Marks a point without calling pointChosen, so a handler of pointChosen can call it without
// starting a loop. An index past the points counts as none.
void PairChartView::setChosen(std::optional<std::size_t> index, const QString &text) {
    if (index && *index >= content_.points.size())
        index.reset();
    chosen_ = index;
    if (!chosenMark_)
        return;
    chosenMark_->clear();
    chosenMark_->setName(text);
    if (index)
        chosenMark_->append(content_.points[*index]);
    showInLegend(chosenMark_, bool(index));
    // A chosen day on the lowest or highest is captioned once.
    const bool captioned =
        index && (index == lowestCaption_.index || index == highestCaption_.index);
    // If point 7 is both lowest and chosen, the chosen mark and its legend entry still appear, and
    // just the second caption is left out. An extreme with an empty text has no index in its
    // caption, so there the chosen day does get its own.
    setCaption(chosenCaption_, captioned ? std::nullopt : index, text);
    placeCaptions();
}

// Only the horizontal distance counts, so the pointer need not be near the line. Left of the first
// point gives the first, right of the last gives the last.
std::optional<std::size_t> PairChartView::nearestAt(QPoint position) const {
    if (content_.points.empty())
        return std::nullopt;
    const double x = chart()->mapToValue(mapToScene(position)).x();
    const auto after = std::lower_bound(content_.points.begin(), content_.points.end(), x,
                                        [](const QPointF &p, double v) { return p.x() < v; });
    if (after == content_.points.begin())
        return 0;
    if (after == content_.points.end())
        return content_.points.size() - 1;
    const auto before = std::prev(after);
    // The nearer neighbour wins, and the earlier one on a tie: between points at 10 and 20, x 15
    // gives 10 and x 16 gives 20.
    return std::size_t((x - before->x() <= after->x() - x ? before : after) -
                       content_.points.begin());
}

// Also shows the hover box, as moving the pointer there would. The text is empty when there are no
// points or pointText is not set.
QString PairChartView::hoverTextAt(QPoint position) {
    const std::optional<std::size_t> index = nearestAt(position);
    if (!index || !pointText)
        return {};
    showHover(*index);
    return hoverText_->text();
}

// Callers make sure that pointText is set and the index is valid. The box is made at the first
// hover and reused from then on.
void PairChartView::showHover(std::size_t index) {
    if (!hoverBox_) {
        hoverBox_ = new QGraphicsRectItem(chart());
        hoverBox_->setBrush(palette().toolTipBase());
        hoverBox_->setPen(QPen(palette().toolTipText().color()));
        hoverBox_->setZValue(20);
        hoverText_ = new QGraphicsSimpleTextItem(hoverBox_);
        hoverText_->setBrush(palette().toolTipText());
        hoverText_->setFont(font());
    }
    hoverText_->setText(pointText(index));
    const QRectF text = hoverText_->boundingRect().adjusted(-4, -2, 4, 2);
    QPointF at = chart()->mapToPosition(content_.points[index]) + QPointF(10, -text.height() - 6);
    // Kept inside the plot, to the left of the point near the right edge.
    const QRectF plot = chart()->plotArea();
    // For a text 80 wide and a point at 300 in a plot ending at 350, 310 + 80 passes the edge, so
    // the text moves from 310 to 210 and ends 10 before the point.
    if (at.x() + text.width() > plot.right())
        at.rx() -= text.width() + 20;
    at.ry() = std::max(at.y(), plot.top());
    hoverBox_->setRect(text);
    hoverText_->setPos(0, 0);
    hoverBox_->setPos(at);
    hoverBox_->show();
}

void PairChartView::hideHover() {
    if (hoverBox_)
        hoverBox_->hide();
}

void PairChartView::keyPressEvent(QKeyEvent *event) {
    const std::size_t count = content_.points.size();
    if (count == 0 || !pointChosen)
        return QChartView::keyPressEvent(event);
    // With nothing chosen the keys start from the last point: of 5 points, Left then chooses index
    // 3 and Right index 4.
    const std::size_t at = chosen_.value_or(count - 1);
    std::optional<std::size_t> next;
    switch (event->key()) {
    case Qt::Key_Left:
        next = at > 0 ? at - 1 : 0;
        break;
    case Qt::Key_Right:
        next = std::min(at + 1, count - 1);
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = count - 1;
        break;
    default:
        return QChartView::keyPressEvent(event);
    }
    event->accept();
    // At either end a repeated key changes nothing and is not reported. chosen_ is not set here;
    // it changes when setChosen is called.
    if (*next != chosen_)
        pointChosen(*next);
}

void PairChartView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && pointChosen) {
        // Any left click in the view takes the nearest day, also one beside the plot, on the axes
        // for example; hovering reacts inside the plot only.
        if (const std::optional<std::size_t> index = nearestAt(event->position().toPoint())) {
            pointChosen(*index);
            event->accept();
            return;
        }
    }
    QChartView::mousePressEvent(event);
}

void PairChartView::mouseMoveEvent(QMouseEvent *event) {
    const QPoint position = event->position().toPoint();
    // The plot area is compared in scene coordinates, hence the mapping from the view's position.
    if (chart()->plotArea().contains(mapToScene(position)) && pointText) {
        if (const std::optional<std::size_t> index = nearestAt(position))
            showHover(*index);
    } else {
        hideHover();
    }
    QChartView::mouseMoveEvent(event);
}

void PairChartView::leaveEvent(QEvent *event) {
    // No more moves arrive once the pointer has left, so the hover box would otherwise stay.
    hideHover();
    QChartView::leaveEvent(event);
}

} // namespace solvano::ui
