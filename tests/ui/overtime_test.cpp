// SPDX-License-Identifier: GPL-3.0-or-later
// The "Rates over time" window: a conversion on a day, the chart of the
// pair, Copy and CSV, the history's download, its menus and its settings,
// against the ECB's whole history as published on 13 April 2026.
#include "support/forms_fixture.h"
#include "support/local_http_server.h"
#include "support/qt_printers.h"
#include "support/store_holder.h"
#include "support/test_data.h"

#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/pastdays/pairconversion.h"
#include "core/updates/historydownload.h"
#include "core/updates/historyfile.h"
#include "platform/clock.h"
#include "ui/currencycombo.h"
#include "ui/mainwindow.h"
#include "ui/overtimewindow.h"
#include "ui/pairchartview.h"
#include "ui/windows.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCategoryAxis>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>

using namespace solvano;
using solvano::ui::OverTimeWindow;
using solvano::ui::PairChartView;

namespace {

const QDate kToday(2026, 4, 15);

// The whole history imported once; each test gets a copy of the store.
QString importedStore() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("rates.sqlite"));
        HistoryStore(file).import(readHistoryDocument(test::testData("eurofxref-hist.zip"),
                                                      QDateTime(kToday, QTime(12, 0))));
        return file;
    }();
    return path;
}

class OverTimeTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        setClockForTesting([] { return QDateTime(kToday, QTime(12, 0)); });
    }

    void holdWholeHistory() { ASSERT_TRUE(QFile::copy(importedStore(), historyStore().path())); }

    // The window on a pair, an amount and a day.
    OverTimeWindow *open(const char *from, const char *to) {
        start();
        model->setLanguageCode(1); // English
        windows->applyLanguage();
        OverTimeWindow *window = openOverTime();
        EXPECT_TRUE(window && window->isVisible());
        window->fromCombo->setCurrentText(QLatin1String(from));
        window->toCombo->setCurrentText(QLatin1String(to));
        return window;
    }

    static void chooseRange(OverTimeWindow *window, SeriesRange range) {
        window->rangeCombo->setCurrentIndex(window->rangeCombo->findData(static_cast<int>(range)));
    }

    static PairChartView *chartOf(OverTimeWindow *window) {
        return dynamic_cast<PairChartView *>(window->chart);
    }

    // The chart's lines (one per run of days) and the names of its marks.
    static QList<QLineSeries *> lines(OverTimeWindow *window, const QString &lineName) {
        QList<QLineSeries *> found;
        for (QAbstractSeries *series : chartOf(window)->chart()->series()) {
            auto *line = qobject_cast<QLineSeries *>(series);
            if (line && line->name() == lineName &&
                series->type() == QAbstractSeries::SeriesTypeLine)
                found << line;
        }
        return found;
    }
    // The marks: every series but the pair's line that draws a point, by
    // its name.
    static QStringList markNames(OverTimeWindow *window) {
        QStringList names;
        for (QAbstractSeries *series : chartOf(window)->chart()->series()) {
            auto *points = qobject_cast<QXYSeries *>(series);
            if (!points || points->count() == 0 || series->name().contains(u'/'))
                continue;
            names << series->name();
        }
        return names;
    }
    // The captions drawn beside the marked points.
    static QStringList captionTexts(OverTimeWindow *window) {
        QStringList texts;
        for (const PairChartView::ShownCaption &caption : chartOf(window)->captions())
            texts << caption.text;
        return texts;
    }
};

// The result and the line under it for a table of days: the command line's
// digits with the system's separator, and the day and reason of the rate.
TEST_F(OverTimeTest, ConvertsOnEachDayAsTheCommandLineDoes) {
    holdWholeHistory();
    OverTimeWindow *window = open("USA Dollars", "Euro");
    window->amountEdit->setText(QStringLiteral("100"));
    struct Case {
        const char *from;
        const char *to;
        QDate day;
        const char *result;
        const char *line;
    };
    const Case cases[] = {
        {"USD",
         "EUR",
         {2013, 3, 23},
         "77,23",
         "ECB reference rate of Friday 22.03.2013: the ECB publishes none on Saturdays"},
        {"USD", "EUR", {2008, 7, 15}, "62,54", "ECB reference rate of Tuesday 15.07.2008"},
        {"HRK",
         "EUR",
         {2022, 12, 31},
         "13,27",
         "The ECB's rate of 30.12.2022, before the kuna joined the euro"},
        {"HRK", "EUR", {2023, 1, 2}, "13,27", "The fixed euro conversion rate, since 01.01.2023"},
        {"ISK",
         "EUR",
         {2012, 5, 4},
         "",
         "The ECB published no rate for Icelandic krónur (ISK) on 04.05.2012."},
        {"JPY", "CHF", {2020, 6, 1}, "0,89", "ECB reference rates of Monday 01.06.2020"},
    };
    const HistorySnapshot history = historyStore().snapshot(
        {QStringLiteral("USD"), QStringLiteral("HRK"), QStringLiteral("ISK"), QStringLiteral("JPY"),
         QStringLiteral("CHF")},
        QDate(1999, 1, 1), kToday);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + "/" + c.to + " " +
                     c.day.toString(Qt::ISODate).toStdString());
        window->fromCombo->setCurrentText(QLatin1String(c.from));
        window->toCombo->setCurrentText(QLatin1String(c.to));
        window->dayEdit->setDate(c.day);
        EXPECT_EQ(window->resultEdit->text(), QLatin1String(c.result));
        EXPECT_EQ(window->rateLine->text(), QString::fromUtf8(c.line));
        if (*c.result) {
            const PairConversion line = convertOnDay(QStringLiteral("100"), QLatin1String(c.from),
                                                     QLatin1String(c.to), c.day, history, kToday);
            EXPECT_EQ(window->resultEdit->text(), QString(line.result).replace(u'.', u','));
        }
    }
    // Typing converts at once; the main window's pair stays.
    window->amountEdit->setText(QStringLiteral("1000"));
    EXPECT_EQ(window->resultEdit->text(), QStringLiteral("8,92"));
    EXPECT_EQ(mainWindow->primaryLabel->text(), QStringLiteral("Italian Liras"));
}

// Today is the main window's conversion: the saved rates, not the history.
TEST_F(OverTimeTest, OpensOnTodayWithTheMainWindowsPair) {
    OverTimeWindow *window = open("Italian Liras", "Euro");
    EXPECT_EQ(window->dayEdit->date(), kToday);
    EXPECT_EQ(window->fromCombo->currentText(), QStringLiteral("Italian Liras"));
    window->amountEdit->setText(QStringLiteral("1936,27"));
    EXPECT_EQ(window->resultEdit->text(), QStringLiteral("1,00"));
    EXPECT_EQ(window->rateLine->text(),
              QStringLiteral("The fixed euro conversion rate, since 01.01.1999"));
}

// A conversion asked for from outside (the desktop's search, `solvano
// show`): shown when the window opens, or at once while it is open; a day
// before the range widens it to the whole history; the main window's pair
// stays as it was.
TEST_F(OverTimeTest, ShowsAConversionAskedForFromOutside) {
    holdWholeHistory();
    OverTimeWindow *window = open("Italian Liras", "Euro");
    window->close();
    window->ask(
        {QStringLiteral("100"), QStringLiteral("USD"), QStringLiteral("EUR"), QDate(2013, 3, 22)});
    ASSERT_EQ(openOverTime(), window);
    EXPECT_EQ(window->fromCombo->currentText(), QStringLiteral("USA Dollars"));
    EXPECT_EQ(window->toCombo->currentText(), QStringLiteral("Euro"));
    EXPECT_EQ(window->amountEdit->text(), QStringLiteral("100"));
    EXPECT_EQ(window->dayEdit->date(), QDate(2013, 3, 22));
    EXPECT_EQ(window->resultEdit->text(), QStringLiteral("77,23"));
    EXPECT_EQ(window->rangeCombo->currentData().toInt(), static_cast<int>(SeriesRange::All));

    window->ask({QStringLiteral("2.5"), QStringLiteral("SEK"), QStringLiteral("USD"), QDate()});
    EXPECT_EQ(window->fromCombo->currentText(), QStringLiteral("Swedish Crowns"));
    EXPECT_EQ(window->toCombo->currentText(), QStringLiteral("USA Dollars"));
    EXPECT_EQ(window->amountEdit->text(), QStringLiteral("2,5"));
    EXPECT_EQ(window->dayEdit->date(), kToday);
    EXPECT_EQ(model->conversion().primary, QStringLiteral("Italian Liras"));
    EXPECT_EQ(model->conversion().secondary, QStringLiteral("Euro"));
}

TEST_F(OverTimeTest, TheChartOfAFloatingPairMarksItsLowestHighestAndChosenDay) {
    holdWholeHistory();
    OverTimeWindow *window = open("USA Dollars", "Euro");
    chooseRange(window, SeriesRange::All);
    const QList<QLineSeries *> line = lines(window, QStringLiteral("USD / EUR"));
    ASSERT_EQ(line.size(), 1);
    EXPECT_EQ(line[0]->count(), 6983);
    window->dayEdit->setDate(QDate(2013, 3, 23));
    const QStringList marks = markNames(window);
    EXPECT_EQ(marks, QStringList({"lowest", "highest", "22.03.2013: 1,2948"}))
        << marks.join(u'|').toStdString(); // the chosen day: the rate the day used
    // The values as the ECB published them.
    EXPECT_EQ(captionTexts(window),
              QStringList({"26.10.2000: 0,8252", "15.07.2008: 1,599", "22.03.2013: 1,2948"}));
    EXPECT_TRUE(window->summaryLabel->text().contains(
        QStringLiteral("lowest 0,8252 on 26.10.2000, highest 1,599 on 15.07.2008")));
    EXPECT_EQ(window->chart->widget()->accessibleDescription(), window->summaryLabel->text());
}

// The Icelandic crown's gap parts the line; a fixed pair is flat and says
// so; the kuna's line changes to its fixed rate on its euro day, marked.
TEST_F(OverTimeTest, GapsFixedPairsAndEuroDays) {
    holdWholeHistory();
    OverTimeWindow *window = open("Icelandic Crowns", "Euro");
    chooseRange(window, SeriesRange::All);
    EXPECT_EQ(lines(window, QStringLiteral("ISK / EUR")).size(), 2);

    window->fromCombo->setCurrentText(QStringLiteral("Italian Liras"));
    QChart *chart = chartOf(window)->chart();
    EXPECT_EQ(chart->title(), QStringLiteral("fixed"));
    const QList<QLineSeries *> flat = lines(window, QStringLiteral("ITL / EUR"));
    ASSERT_EQ(flat.size(), 1);
    EXPECT_EQ(flat[0]->at(0).y(), flat[0]->at(flat[0]->count() - 1).y());
    EXPECT_TRUE(window->summaryLabel->text().startsWith(QStringLiteral("Fixed rate 1936,27 ")));

    window->fromCombo->setCurrentText(QStringLiteral("Croatian Kunas"));
    chooseRange(window, SeriesRange::FiveYears);
    EXPECT_EQ(chart->title(), QString());
    EXPECT_EQ(lines(window, QStringLiteral("HRK / EUR")).size(), 1);
    EXPECT_TRUE(markNames(window).contains(QStringLiteral("HRK: euro since 01.01.2023")));
}

// A pair with no day in the range (only 2013's days held, the last month
// asked for): the chart shows the message alone, no axes of days or values
// left from before; a pair with days brings them back.
TEST_F(OverTimeTest, APairWithNoDayInTheRangeShowsOnlyTheMessage) {
    historyStore().import(readHistoryDocument(test::testData("eurofxref-hist-90d-2013.xml"),
                                              QDateTime(kToday, QTime(12, 0))));
    OverTimeWindow *window = open("Italian Liras", "Euro");
    chooseRange(window, SeriesRange::OneMonth);
    QChart *chart = chartOf(window)->chart();
    ASSERT_FALSE(chart->axes().isEmpty());
    for (QAbstractAxis *axis : chart->axes())
        EXPECT_TRUE(axis->isVisible());

    window->fromCombo->setCurrentText(QStringLiteral("USA Dollars"));
    EXPECT_EQ(chart->title(), window->summaryLabel->text());
    EXPECT_TRUE(chart->title().startsWith(QStringLiteral("No rate for this pair from")))
        << chart->title().toStdString();
    for (QAbstractAxis *axis : chart->axes())
        EXPECT_FALSE(axis->isVisible());
    EXPECT_TRUE(markNames(window).isEmpty()) << markNames(window).join(u',').toStdString();
    EXPECT_TRUE(captionTexts(window).isEmpty());
    for (QLineSeries *line : lines(window, QStringLiteral("USD / EUR")))
        EXPECT_EQ(line->count(), 0);

    // A currency being typed that names none yet (a start of one name
    // already finds it): nothing of the pair before it stays.
    window->fromCombo->setCurrentText(QStringLiteral("Italian Liras"));
    window->fromCombo->setEditText(QStringLiteral("Italian Lx"));
    for (QAbstractAxis *axis : chart->axes())
        EXPECT_FALSE(axis->isVisible());
    EXPECT_TRUE(markNames(window).isEmpty()) << markNames(window).join(u',').toStdString();
    EXPECT_TRUE(captionTexts(window).isEmpty());

    window->fromCombo->setCurrentText(QStringLiteral("Italian Liras"));
    for (QAbstractAxis *axis : chart->axes())
        EXPECT_TRUE(axis->isVisible());
}

// The axes step at round values and days; the captions of the lowest,
// highest and chosen points lie inside the plot, clear of each other and of
// every label of the axes, the legend and the title.
TEST_F(OverTimeTest, TheChartsStepsAreRoundAndItsCaptionsStayInsideThePlot) {
    struct Case {
        const char *from;
        const char *to;
        SeriesRange range;
        QDate day;
        QStringList dayLabels;
        double valueStep;
    };
    const Case cases[] = {
        {"USA Dollars",
         "Euro",
         SeriesRange::All,
         {2013, 3, 22},
         {"2000", "2005", "2010", "2015", "2020", "2025"},
         0.2},
        {"Italian Liras",
         "USA Dollars",
         SeriesRange::All,
         {1999, 1, 4},
         {"2000", "2005", "2010", "2015", "2020", "2025"},
         200},
        {"USA Dollars",
         "Euro",
         SeriesRange::OneMonth,
         kToday,
         {"16.03.26", "23.03.26", "30.03.26", "06.04.26", "13.04.26"},
         0.005},
        {"Japanese YEN",
         "Swiss Francs",
         SeriesRange::OneYear,
         {2025, 4, 15},
         {"05.2025", "07.2025", "09.2025", "11.2025", "01.2026", "03.2026"},
         0},
    };
    holdWholeHistory();
    OverTimeWindow *window = open("USA Dollars", "Euro");
    PairChartView *view = chartOf(window);
    for (QSize size : {window->size(), QSize(380, 460)}) {
        window->resize(size);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 / %2, %3 wide")
                             .arg(QLatin1String(c.from), QLatin1String(c.to))
                             .arg(size.width())
                             .toStdString());
            window->fromCombo->setCurrentText(QLatin1String(c.from));
            window->toCombo->setCurrentText(QLatin1String(c.to));
            chooseRange(window, c.range);
            window->dayEdit->setDate(c.day);
            processEvents();
            auto *days =
                qobject_cast<QCategoryAxis *>(view->chart()->axes(Qt::Horizontal).value(0));
            auto *values = qobject_cast<QValueAxis *>(view->chart()->axes(Qt::Vertical).value(0));
            ASSERT_TRUE(days && values);
            EXPECT_EQ(days->categoriesLabels(), c.dayLabels);
            if (c.valueStep > 0) {
                EXPECT_DOUBLE_EQ(values->tickInterval(), c.valueStep);
            }
            const double power = std::pow(10.0, std::floor(std::log10(values->tickInterval())));
            const double mantissa = values->tickInterval() / power;
            EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                        std::abs(mantissa - 5) < 1e-9)
                << values->tickInterval();

            const QRectF plot = view->chart()->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
            const std::vector<PairChartView::ShownCaption> captions = view->captions();
            EXPECT_GE(captions.size(), 2u);
            for (std::size_t i = 0; i < captions.size(); ++i) {
                const QRectF box = captions[i].box;
                SCOPED_TRACE(captions[i].text.toStdString());
                EXPECT_TRUE(plot.contains(box)) << testing::PrintToString(box.toRect());
                for (std::size_t j = i + 1; j < captions.size(); ++j)
                    EXPECT_FALSE(box.intersects(captions[j].box)) << captions[j].text.toStdString();
                for (QGraphicsItem *item : view->scene()->items()) {
                    auto *label = dynamic_cast<QGraphicsTextItem *>(item);
                    if (!label || !label->isVisible() || label->toPlainText().isEmpty())
                        continue;
                    EXPECT_FALSE(box.intersects(label->sceneBoundingRect()))
                        << label->toPlainText().toStdString();
                }
            }
        }
    }
}

// Left and Right on the focused chart move the day from ECB day to ECB
// day, and the conversion follows; so does a click on the chart.
TEST_F(OverTimeTest, LeftRightAndAClickMoveTheChosenDay) {
    holdWholeHistory();
    OverTimeWindow *window = open("USA Dollars", "Euro");
    chooseRange(window, SeriesRange::All);
    window->amountEdit->setText(QStringLiteral("100"));
    window->dayEdit->setDate(QDate(2013, 3, 23));
    QWidget *chart = window->chart->widget();
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_EQ(window->dayEdit->date(), QDate(2013, 3, 21));
    QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Right);
    EXPECT_EQ(window->dayEdit->date(), QDate(2013, 3, 25));
    EXPECT_EQ(window->rateLine->text(), QStringLiteral("ECB reference rate of Monday 25.03.2013"));
    QTest::keyClick(chart, Qt::Key_Home);
    EXPECT_EQ(window->dayEdit->date(), QDate(1999, 1, 4));

    PairChartView *view = chartOf(window);
    const QPoint highest = view->mapFromScene(
        view->chart()->mapToPosition(QPointF(ui::chartX(QDate(2008, 7, 15)), 1.599)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, highest);
    EXPECT_LE(std::abs(window->dayEdit->date().daysTo(QDate(2008, 7, 15))), 20); // a pixel's days
    EXPECT_TRUE(view->hoverTextAt(highest).startsWith(
        window->dayEdit->date().toString(QStringLiteral("dd.MM.yyyy"))));
}

TEST_F(OverTimeTest, CopyAndCsvWriteTheRangesSeries) {
    holdWholeHistory();
    OverTimeWindow *window = open("USA Dollars", "Euro");
    chooseRange(window, SeriesRange::OneMonth);
    window->copyButton->click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("2026-03-16\t1.")))
        << copied.left(40).toStdString();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("2026-04-13\t1.168400\n")))
        << copied.right(40).toStdString();

    const QString path = folder_.filePath(QStringLiteral("usd.csv"));
    window->saveCsvTo(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("day,USD per EUR\n") + QString(copied).replace(u'\t', u','));
}

// Without the history, the chart's place offers it; the download shows its
// bytes and then its days, and the chart follows.
TEST_F(OverTimeTest, TheHistoryIsDownloadedAndImportedWhileTheWindowStaysLive) {
    test::LocalHttpServer server;
    server.setResponse(
        QStringLiteral("/hist.zip"),
        test::HttpResponse::trickling(test::testData("eurofxref-hist.zip"), 32 * 1024, 30));
    RateSources sources = rateSources();
    sources.ecbHistory = server.url(QStringLiteral("/hist.zip"));
    setRateSources(sources);
    OverTimeWindow *window = open("USA Dollars", "Euro");
    EXPECT_TRUE(window->downloadButton->isVisible());
    EXPECT_TRUE(window->notHeldLabel->isVisible());

    QSignalSpy bytes(&window->download(), &HistoryDownload::bytesArrived);
    QSignalSpy days(&window->download(), &HistoryDownload::daysImported);
    QSignalSpy done(&window->download(), &HistoryDownload::imported);
    window->downloadButton->click();
    EXPECT_TRUE(window->cancelButton->isVisible());
    EXPECT_TRUE(window->progressBar->isVisible());
    window->amountEdit->setText(QStringLiteral("7")); // the window answers meanwhile
    EXPECT_FALSE(window->resultEdit->text().isEmpty());
    ASSERT_TRUE(done.wait(60000));
    EXPECT_GT(bytes.size(), 1);
    EXPECT_FALSE(days.isEmpty());
    EXPECT_EQ(window->downloadStatus->text(),
              QStringLiteral("Imported 6983 days, from 04.01.1999 to 13.04.2026."));
    EXPECT_FALSE(window->downloadButton->isVisible());
    EXPECT_FALSE(window->cancelButton->isVisible());
    window->dayEdit->setDate(QDate(2013, 3, 23));
    window->amountEdit->setText(QStringLiteral("100"));
    EXPECT_EQ(window->resultEdit->text(), QStringLiteral("77,23"));
}

// A cancel and a failure keep what the store held: here the 90 days of 2013.
TEST_F(OverTimeTest, ACancelOrAFailedDownloadKeepsWhatWasHeld) {
    historyStore().import(readHistoryDocument(test::testData("eurofxref-hist-90d-2013.xml"),
                                              QDateTime(kToday, QTime(12, 0))));
    test::LocalHttpServer server;
    server.setResponse(QStringLiteral("/slow.zip"),
                       test::HttpResponse::tricklingForEver(QByteArray(1024, 'x'), 20));
    server.setResponse(QStringLiteral("/cut.zip"),
                       test::HttpResponse::ok(test::testData("eurofxref-hist.zip").left(300000)));
    RateSources sources = rateSources();
    sources.ecbHistory = server.url(QStringLiteral("/slow.zip"));
    setRateSources(sources);
    OverTimeWindow *window = open("USA Dollars", "Euro");
    window->amountEdit->setText(QStringLiteral("100"));
    window->dayEdit->setDate(QDate(2013, 12, 28));
    const QString before = window->resultEdit->text();
    EXPECT_FALSE(before.isEmpty()) << window->rateLine->text().toStdString();
    EXPECT_TRUE(window->downloadButton->isVisible()); // 90 days are not the whole history

    QSignalSpy bytes(&window->download(), &HistoryDownload::bytesArrived);
    window->downloadButton->click();
    ASSERT_TRUE(bytes.wait(10000));
    window->cancelButton->click();
    EXPECT_EQ(window->downloadStatus->text(), QStringLiteral("Cancelled: nothing was changed."));
    EXPECT_TRUE(window->downloadButton->isVisible());
    EXPECT_EQ(window->resultEdit->text(), before);

    // The window for the cut ZIP is made anew, with the new address.
    sources.ecbHistory = server.url(QStringLiteral("/cut.zip"));
    setRateSources(sources);
    restart();
    model->setLanguageCode(1);
    windows->applyLanguage();
    window = openOverTime();
    window->fromCombo->setCurrentText(QStringLiteral("USD"));
    window->toCombo->setCurrentText(QStringLiteral("EUR"));
    window->amountEdit->setText(QStringLiteral("100"));
    window->dayEdit->setDate(QDate(2013, 12, 28));
    QSignalSpy failed(&window->download(), &HistoryDownload::failed);
    window->downloadButton->click();
    ASSERT_TRUE(failed.wait(30000));
    const QString status = window->downloadStatus->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("The history from ") + sources.ecbHistory +
                                  QStringLiteral(" was not brought in: ")))
        << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral("What was held is kept."))) << status.toStdString();
    EXPECT_EQ(window->resultEdit->text(), before);
}

// Another program holding the store with an exclusive lock: the window's
// thread waits for it within its stall bound (not the command line's few
// seconds) and says the store is busy; once it is gone, the next read
// answers and the sentence goes.
TEST_F(OverTimeTest, AStoreHeldByAnotherProgramIsBusyWithoutStallingTheWindow) {
    holdWholeHistory();
    const QString busy = QStringLiteral("The store of past rates %1 is busy: another program holds "
                                        "it; try again in a moment")
                             .arg(historyStore().path());
    OverTimeWindow *window = nullptr;
    {
        const test::StoreHolder holder(historyStore().path());
        ASSERT_TRUE(holder.holding());
        window = open("USA Dollars", "Euro");
        EXPECT_EQ(window->downloadStatus->text(), busy);
        window->fromCombo->setCurrentText(QStringLiteral("Japanese Yens"));
        EXPECT_EQ(window->downloadStatus->text(), busy);
        EXPECT_TRUE(window->downloadStatus->isVisibleTo(window));
    }
    window->fromCombo->setCurrentText(QStringLiteral("USA Dollars"));
    EXPECT_TRUE(window->downloadStatus->text().isEmpty());
    window->amountEdit->setText(QStringLiteral("100"));
    // The conversion follows the day typed.
    QTest::keyClick(window->dayEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->dayEdit, QStringLiteral("22032013"));
    EXPECT_EQ(window->resultEdit->text(), QStringLiteral("77,23"));
}

// Closing keeps the size, the pair and the range under the window's own
// names; the next start opens on them, and on today.
TEST_F(OverTimeTest, RemembersItsSizePairAndRange) {
    OverTimeWindow *window = open("USA Dollars", "Japanese YEN");
    chooseRange(window, SeriesRange::FiveYears);
    window->resize(420, 480); // fits beside the main window on the tests' screen
    window->close();
    EXPECT_EQ(stored(QStringLiteral("OverTime.From")), QStringLiteral("USD"));
    EXPECT_EQ(stored(QStringLiteral("OverTime.To")), QStringLiteral("JPY"));
    EXPECT_EQ(stored(QStringLiteral("OverTime.Range")), QStringLiteral("5y"));
    EXPECT_EQ(stored(QStringLiteral("OverTime.Size")), QStringLiteral("420x480"));
    EXPECT_EQ(stored(QStringLiteral("Valuta1")), QString()); // the main window's pair untouched

    restart();
    model->setLanguageCode(1);
    windows->applyLanguage();
    window = openOverTime();
    EXPECT_EQ(window->fromCombo->currentText(), QStringLiteral("USA Dollars"));
    EXPECT_EQ(window->toCombo->currentText(), QStringLiteral("Japanese YEN"));
    EXPECT_EQ(window->rangeCombo->currentData().toInt(), static_cast<int>(SeriesRange::FiveYears));
    EXPECT_EQ(window->size(), QSize(420, 480));
    EXPECT_EQ(window->dayEdit->date(), kToday);
}

// The item comes before Help in the menu bar, the popup and the fields'
// menus, and its Alt key is used by no other item of those menus.
TEST_F(OverTimeTest, TheMenusOpenItBeforeHelpWithAnAltKeyOfItsOwn) {
    for (int code : {410, 1, 2, 3}) {
        SCOPED_TRACE(code);
        model->setLanguageCode(code);
        windows->applyLanguage();
        const QList<QAction *> bar = mainWindow->menuBar()->actions();
        ASSERT_EQ(bar.indexOf(mainWindow->overTimeAction) + 1, bar.indexOf(mainWindow->helpAction));
        const QList<QAction *> popup = mainWindow->popupMenu->actions();
        ASSERT_EQ(popup.indexOf(mainWindow->popupOverTimeAction) + 1,
                  popup.indexOf(mainWindow->popupHelpAction));
        const QKeySequence own = QKeySequence::mnemonic(mainWindow->overTimeAction->text());
        ASSERT_FALSE(own.isEmpty());
        QMenu *fieldMenu = mainWindow->amountEdit->createStandardContextMenu();
        QList<QAction *> others = bar + popup + fieldMenu->actions();
        for (QAction *other : others) {
            if (other == mainWindow->overTimeAction || other == mainWindow->popupOverTimeAction)
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(other->text());
            EXPECT_TRUE(mnemonic.isEmpty() || mnemonic[0].key() != own[0].key())
                << other->text().toStdString() << " and "
                << mainWindow->overTimeAction->text().toStdString();
        }
        delete fieldMenu;
    }
}

// The day as a person types it, over the whole field or over the digits
// from its start.
TEST_F(OverTimeTest, TheDayFieldTakesADayAsTyped) {
    struct Case {
        const char *typed;
        bool fromStart; // Home, then typing over the day shown
        QDate day;
    };
    const Case cases[] = {
        {"23032013", false, {2013, 3, 23}},   {"2013-03-23", false, {2013, 3, 23}},
        {"22.03.2013", false, {2013, 3, 22}}, {"20130321", false, {2013, 3, 21}},
        {"1.3.2013", false, {2013, 3, 1}},    {"23032013", true, {2013, 3, 23}},
        {"14.02.2012", true, {2012, 2, 14}},
    };
    holdWholeHistory();
    OverTimeWindow *window = open("USA Dollars", "Euro");
    window->amountEdit->setText(QStringLiteral("100"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        window->dayEdit->setDate(kToday);
        window->dayEdit->setFocus();
        if (c.fromStart)
            QTest::keyClick(window->dayEdit, Qt::Key_Home);
        else
            QTest::keyClick(window->dayEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window->dayEdit, QLatin1String(c.typed));
        EXPECT_EQ(window->dayEdit->date(), c.day);
        EXPECT_EQ(window->view().choice().day, c.day);
        QTest::keyClick(window->dayEdit, Qt::Key_Return);
        EXPECT_EQ(window->dayEdit->text(), c.day.toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_FALSE(window->dayMessage->isVisible());
    }
    // The conversion follows the day typed.
    QTest::keyClick(window->dayEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->dayEdit, QStringLiteral("22032013"));
    EXPECT_EQ(window->resultEdit->text(), QStringLiteral("77,23"));
}

// A text that is no day says so, beside the field and to a screen reader,
// in the program's language; the last day stays chosen.
TEST_F(OverTimeTest, TheDayFieldSaysWhenADayIsNoDay) {
    struct Case {
        int languageCode;
        const char *message;
    };
    const Case cases[] = {
        {410, "\"31022013\" non è un giorno: scrivilo come 23.03.2013 o 2013-03-23."},
        {1, "\"31022013\" is not a day: type it as 23.03.2013 or 2013-03-23."},
        {2, "« 31022013 » n'est pas un jour : tapez-le comme 23.03.2013 ou 2013-03-23."},
        {3, "«31022013» no es un día: escríbalo como 23.03.2013 o 2013-03-23."},
    };
    OverTimeWindow *window = open("USA Dollars", "Euro");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.languageCode);
        model->setLanguageCode(c.languageCode);
        window->applyLanguage();
        window->dayEdit->setDate(QDate(2013, 3, 22));
        window->dayEdit->setFocus();
        QTest::keyClick(window->dayEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window->dayEdit, QStringLiteral("3102201"));
        EXPECT_FALSE(window->dayMessage->isVisible()); // a day may still come
        QTest::keyClicks(window->dayEdit, QStringLiteral("3"));
        const QString message = QString::fromUtf8(c.message);
        EXPECT_TRUE(window->dayMessage->isVisible());
        EXPECT_EQ(window->dayMessage->text(), message);
        EXPECT_EQ(window->dayEdit->accessibleDescription(), message);
        EXPECT_EQ(window->dayEdit->date(), QDate(2013, 3, 22));
        QTest::keyClick(window->dayEdit, Qt::Key_Return);
        EXPECT_EQ(window->dayEdit->text(), QStringLiteral("22.03.2013"));
        EXPECT_TRUE(window->dayMessage->isVisible());
    }
    // Half a day left behind is no day either; a whole one clears the message.
    QTest::keyClick(window->dayEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->dayEdit, QStringLiteral("23.03"));
    QTest::keyClick(window->dayEdit, Qt::Key_Return);
    EXPECT_TRUE(window->dayMessage->text().contains(QStringLiteral("23.03")));
    QTest::keyClick(window->dayEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->dayEdit, QStringLiteral("2013-03-23"));
    EXPECT_FALSE(window->dayMessage->isVisible());
    EXPECT_TRUE(window->dayEdit->accessibleDescription().isEmpty());
    EXPECT_EQ(window->dayEdit->date(), QDate(2013, 3, 23));
}

// Up and Down step the part of the day under the cursor; the calendar
// chooses a day too.
TEST_F(OverTimeTest, TheDayFieldStepsAndOpensACalendar) {
    OverTimeWindow *window = open("USA Dollars", "Euro");
    window->dayEdit->setDate(QDate(2013, 3, 22));
    window->dayEdit->setFocus();
    window->dayEdit->setCursorPosition(0);
    QTest::keyClick(window->dayEdit, Qt::Key_Up);
    EXPECT_EQ(window->dayEdit->date(), QDate(2013, 3, 23));
    window->dayEdit->setCursorPosition(4);
    QTest::keyClick(window->dayEdit, Qt::Key_Down);
    EXPECT_EQ(window->dayEdit->date(), QDate(2013, 2, 23));
    window->dayEdit->setCursorPosition(8);
    QTest::keyClick(window->dayEdit, Qt::Key_Up);
    EXPECT_EQ(window->dayEdit->date(), QDate(2014, 2, 23));
    QTest::keyClick(window->dayEdit, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget *calendar = window->dayEdit->calendar();
    ASSERT_TRUE(calendar && calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2014, 2, 23));
    emit calendar->clicked(QDate(2013, 3, 22));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(window->dayEdit->text(), QStringLiteral("22.03.2013"));
    EXPECT_EQ(window->view().choice().day, QDate(2013, 3, 22));
}

// Opened from a main window that stays on top, the window stays above it
// and opens clear of it, on the screen: beside the main window, over the
// compact corner's, and with a remembered size larger than the screen.
TEST_F(OverTimeTest, OpensAboveTheMainWindowAndClearOfIt) {
    struct Case {
        const char *name;
        bool compact;
        const char *savedSize;
    };
    const Case cases[] = {
        {"beside the main window", false, nullptr},
        {"over the compact corner", true, nullptr},
        {"a remembered size larger than the screen", false, "1200x1000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.savedSize)
            store(QStringLiteral("OverTime.Size"), QLatin1String(c.savedSize));
        restart();
        useScreenResolution(QStringLiteral("800,600"));
        ASSERT_TRUE(mainWindow->stayOnTopAction->isChecked());
        if (c.compact)
            mainWindow->compactModeAction->trigger();
        mainWindow->popupOverTimeAction->trigger();
        processEvents();
        OverTimeWindow *window = &windows->overTime();
        ASSERT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QRect main = mainWindow->frameGeometry();
        const QRect overTime = window->frameGeometry();
        EXPECT_FALSE(overTime.intersects(main))
            << testing::PrintToString(overTime) << " " << testing::PrintToString(main);
        EXPECT_TRUE(window->screen()->availableGeometry().contains(overTime))
            << testing::PrintToString(overTime);
        EXPECT_GE(window->width(), window->minimumSizeHint().width());
        EXPECT_GE(window->height(), window->minimumSizeHint().height());
        window->close();
    }
}

// The main window no longer on top takes the window above it down with it.
TEST_F(OverTimeTest, FollowsTheMainWindowsStayOnTop) {
    OverTimeWindow *window = open("USA Dollars", "Euro");
    ASSERT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    mainWindow->stayOnTopAction->trigger();
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible());
    window->close();
    mainWindow->stayOnTopAction->trigger();
    window = openOverTime();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

} // namespace
