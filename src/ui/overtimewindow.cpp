// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/overtimewindow.h"

#include "core/currencies/currency.h"
#include "core/currencies/decimalmark.h"
#include "core/history/historystore.h"
#include "core/pastdays/chartscale.h"
#include "core/pastdays/dayrate.h"
#include "core/pastdays/dayratetext.h"
#include "core/pastdays/overtimetexts.h"
#include "core/pastdays/seriestext.h"
#include "core/settings/model.h"
#include "core/settings/settingsstore.h"
#include "core/updates/historydownload.h"
#include "platform/clock.h"
#include "platform/errorreport.h"
#include "platform/regional.h"
#include "ui/controls.h"
#include "ui/currencycombo.h"
#include "ui/handlers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace solvano::ui {
namespace {

// Shows a currency pair's rate over time: converts an amount on a chosen day, draws the series and
// downloads the history behind it. The controls hand their values to view_, which keeps the choice
// and the history; the show methods write its answer and series back to the controls and the
// chart. After a new pair or an import, readHistory has to run before showSeries and showAnswer,
// which work from what view_ holds. placeOnShow restores the saved choice once and then applies a
// waiting request. The chart may be missing; the rest works without it.
QString nameOf(const QString &code) {
    const Currency *currency = findCurrencyByCode(code);
    return currency ? QString(currency->name) : code;
}

// Days a person reads: the finer the steps, the finer the day.
QString dayFormat(DayTicks::Unit unit) {
    switch (unit) {
    case DayTicks::Unit::Day:
        return QStringLiteral("dd.MM.yy");
    case DayTicks::Unit::Month:
        return QStringLiteral("MM.yyyy");
    case DayTicks::Unit::Year:
        break;
    }
    return QStringLiteral("yyyy");
}

// Gives the chart's numbers a comma or a dot and no thousands mark: 1936.27 reads 1936,27 with a
// comma and 1936.27 with any other separator. Italian is picked for its comma, whatever language
// the window speaks.
QLocale numbersWith(QChar separator) {
    QLocale locale = separator == QLatin1Char(',') ? QLocale(QLocale::Italian) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QLabel *selectableLine(QWidget *parent, const char *name) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText); // carries servers' and documents' words
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Comes after the interaction flags, because QLabel sets a focus policy of its own with them,
    // one that leaves the label out of the Tab order.
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

} // namespace

// The order counts. The download exists before createConnections and applyLanguage, which use it,
// and the controls before the chart, which is placed among them. Connecting comes after the
// controls are built, so building them runs no handler.
OverTimeWindow::OverTimeWindow(const Needs &needs)
    : SecondaryWindow(QRect(100, 40, 600, 500)), model_(needs.model), settings_(needs.settings),
      history_(needs.history) {
    setObjectName(QStringLiteral("OverTime"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    download_ = new HistoryDownload(needs.historyAddress, history_.path(), this);
    createControls();
    // A chart that cannot be made is reported and left out: chart stays null, and each later use
    // tests it first.
    try {
        chart = needs.chartFactory(this);
    } catch (const Error &error) {
        reportError(error.message());
    }
    if (chart) {
        chart->widget()->setParent(this);
        // Goes in just above the summary with stretch 1, the one stretch in the column, so the
        // chart takes the spare height. The cast relies on createControls having installed a
        // QVBoxLayout.
        static_cast<QVBoxLayout *>(layout())->insertWidget(layout()->indexOf(summaryLabel),
                                                           chart->widget(), 1);
        // The chart speaks in indexes into the points last given to it. at() throws on an index
        // past the current series, and guarded turns that into an error box instead of a wild
        // read.
        chart->pointChosen = [this](std::size_t index) {
            guarded([this, index] { chooseDay(view_.series().points.at(index).day); });
        };
        chart->pointText = [this](std::size_t index) {
            return pointText(view_.series().points.at(index), regionalSettings().decimalSeparator);
        };
    }
    setTabOrderOf({fromCombo, toCombo, amountEdit, dayEdit, resultEdit, rateLine, rangeCombo,
                   copyButton, saveButton, downloadButton, cancelButton, downloadStatus});
    if (chart)
        setTabOrderOf({saveButton, chart->widget(), downloadButton});
    setTabOrderOf({downloadStatus, summaryLabel});
    createConnections();
    applyLanguage();
}

OverTimeWindow::~OverTimeWindow() = default;

// Builds the controls without their words: applyLanguage fills in the captions, the buttons and
// the range names, at the start and after each change of language.
void OverTimeWindow::createControls() {
    auto label = [this](QLabel *&member, const char *name) {
        member = new QLabel(this);
        member->setObjectName(QLatin1String(name));
    };
    label(headingLabel, "Heading");
    headingLabel->setFont(designFont("MS Sans Serif", 12));
    label(fromCaption, "FromCaption");
    label(toCaption, "ToCaption");
    label(amountCaption, "AmountCaption");
    label(dayCaption, "DayCaption");
    label(resultCaption, "ResultCaption");
    label(rangeCaption, "RangeCaption");
    fromCombo = new CurrencyCombo(this);
    fromCombo->setObjectName(QStringLiteral("FromCombo"));
    toCombo = new CurrencyCombo(this);
    toCombo->setObjectName(QStringLiteral("ToCombo"));
    amountEdit = new QLineEdit(this);
    amountEdit->setObjectName(QStringLiteral("AmountEdit"));
    dayEdit = new DayEdit(this);
    dayEdit->setObjectName(QStringLiteral("DayEdit"));
    dayMessage = new QLabel(this);
    dayMessage->setObjectName(QStringLiteral("DayMessage"));
    dayMessage->setTextFormat(Qt::PlainText); // quotes what was typed
    dayMessage->setWordWrap(true);
    dayMessage->setForegroundRole(QPalette::Highlight);
    dayMessage->hide();
    resultEdit = new QLineEdit(this);
    resultEdit->setObjectName(QStringLiteral("ResultEdit"));
    resultEdit->setReadOnly(true);
    rateLine = selectableLine(this, "RateLine");
    rangeCombo = new QComboBox(this);
    rangeCombo->setObjectName(QStringLiteral("RangeCombo"));
    // The enum value travels as item data, and the name stays empty until applyLanguage. Ranges
    // are looked up by this data, not by the shown text, which changes with the language.
    for (SeriesRange range : kSeriesRanges)
        rangeCombo->addItem(QString(), static_cast<int>(range));
    copyButton = new QPushButton(this);
    copyButton->setObjectName(QStringLiteral("CopyButton"));
    saveButton = new QPushButton(this);
    saveButton->setObjectName(QStringLiteral("SaveButton"));
    notHeldLabel = new QLabel(this);
    notHeldLabel->setObjectName(QStringLiteral("NotHeld"));
    notHeldLabel->setWordWrap(true);
    downloadButton = new QPushButton(this);
    downloadButton->setObjectName(QStringLiteral("DownloadButton"));
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("Progress"));
    progressBar->setTextVisible(false);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    downloadStatus = selectableLine(this, "DownloadStatus");
    summaryLabel = selectableLine(this, "Summary");

    for (auto [caption, control] : {std::pair<QLabel *, QWidget *>{fromCaption, fromCombo},
                                    {toCaption, toCombo},
                                    {amountCaption, amountEdit},
                                    {dayCaption, dayEdit},
                                    {resultCaption, resultEdit},
                                    {rangeCaption, rangeCombo}})
        caption->setBuddy(control);
    nameFieldBy(headingLabel, this);

    auto *grid = new QGridLayout;
    grid->addWidget(fromCaption, 0, 0);
    grid->addWidget(fromCombo, 0, 1);
    grid->addWidget(toCaption, 0, 2);
    grid->addWidget(toCombo, 0, 3);
    grid->addWidget(amountCaption, 1, 0);
    grid->addWidget(amountEdit, 1, 1);
    grid->addWidget(dayCaption, 1, 2);
    grid->addWidget(dayEdit, 1, 3);
    grid->addWidget(resultCaption, 2, 0);
    grid->addWidget(resultEdit, 2, 1);
    grid->addWidget(dayMessage, 2, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(rangeCaption);
    rangeRow->addWidget(rangeCombo);
    rangeRow->addStretch(1);
    rangeRow->addWidget(copyButton);
    rangeRow->addWidget(saveButton);

    auto *downloadRow = new QHBoxLayout;
    downloadRow->addWidget(notHeldLabel, 1);
    downloadRow->addWidget(downloadButton);
    downloadRow->addWidget(progressBar);
    downloadRow->addWidget(cancelButton);

    auto *column = new QVBoxLayout(this);
    column->addWidget(headingLabel);
    column->addLayout(grid);
    column->addWidget(rateLine);
    column->addSpacing(6);
    column->addLayout(rangeRow);
    column->addLayout(downloadRow);
    column->addWidget(downloadStatus);
    column->addWidget(summaryLabel);
}

void OverTimeWindow::createConnections() {
    for (CurrencyCombo *combo : {fromCombo, toCombo})
        connect(combo, &QComboBox::editTextChanged, this,
                [this] { guarded([this] { pairEdited(); }); });
    connect(amountEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        view_.setAmount(text);
        guarded([this] { showAnswer(); });
    });
    connect(dayEdit, &DayEdit::notADay, this, [this](const QString &typed) {
        notADay_ = typed;
        showDayMessage();
    });
    connect(dayEdit, &DayEdit::dateChanged, this, [this](QDate day) {
        view_.setDay(day);
        guarded([this] {
            showAnswer();
            showChosenDay();
        });
    });
    connect(rangeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // setRange tells whether the range changed, so a repeat costs no redraw. The history was
        // read from the first fixed day on, so a wider range needs no new read either.
        if (view_.setRange(static_cast<SeriesRange>(rangeCombo->itemData(index).toInt())))
            guarded([this] { showSeries(); });
    });
    connectClick(copyButton, this, [this] { copySeries(); });
    connectClick(saveButton, this, [this] { saveCsv(); });
    connectClick(downloadButton, this, [this] { startDownload(); });
    connectClick(cancelButton, this, [this] { download_->cancel(); });

    connect(download_, &HistoryDownload::bytesArrived, this, [this](qint64 bytes) {
        // A range of 0 to 0 makes the bar show motion without a share done, as the signal brings
        // no total size. The count shown is in whole units of 1024 bytes: 1500000 bytes read 1464.
        progressBar->setRange(0, 0);
        downloadStatus->setText(
            overTimeText(OverTimeText::Downloaded, language()).arg(bytes / 1024));
    });
    connect(download_, &HistoryDownload::daysImported, this,
            [this](qsizetype written, qsizetype total) {
                // The total of 0 sent before the first count gives the moving bar again, with the
                // reading text in place of a count.
                progressBar->setRange(0, int(total));
                progressBar->setValue(int(written));
                downloadStatus->setText(
                    total == 0
                        ? overTimeText(OverTimeText::Reading, language())
                        : overTimeText(OverTimeText::Imported, language()).arg(written).arg(total));
            });
    connect(download_, &HistoryDownload::imported, this,
            [this](const HistoryImporter::Result &result) {
                guarded([this, result] {
                    // Written before readHistory, which replaces it with the reason when the store
                    // cannot be read. The reread has to precede the two show calls, or they would
                    // draw the history from before the import.
                    downloadStatus->setText(overTimeText(OverTimeText::ImportDone, language())
                                                .arg(result.days)
                                                .arg(dayText(result.first, DayStyle::People),
                                                     dayText(result.last, DayStyle::People)));
                    readHistory();
                    showSeries();
                    showAnswer();
                    showDownloadState();
                    emit historyImported();
                });
            });
    connect(download_, &HistoryDownload::failed, this, [this](const QString &reason) {
        // Both texts go into one arg call, which fills the places in a single pass. With two
        // calls, a sequence such as %1F in the address would be taken for a place and swallow the
        // reason. The address is cut at 200 characters.
        downloadStatus->setText(overTimeText(OverTimeText::Failed, language())
                                    .arg(download_->address().left(200), reason));
        showDownloadState();
    });
    connect(download_, &HistoryDownload::cancelled, this, [this] {
        downloadStatus->setText(overTimeText(OverTimeText::Cancelled, language()));
        showDownloadState();
    });

    // The language, the saved rates and the pair's rates follow the model.
    connect(&model_, &Model::conversionChanged, this, [this] {
        // A hidden window skips this; placeOnShow applies the language anew at the next showing,
        // so the change is not lost.
        if (isVisible())
            guarded([this] { applyLanguage(); });
    });
    connect(&model_, &Model::ratesChanged, this, [this] {
        if (isVisible())
            guarded([this] { showAnswer(); });
    });
}

std::optional<Language> OverTimeWindow::language() const {
    return languageOfCode(model_.conversion().languageCode);
}

// The saved choice is restored the first time only. Later showings keep the pair, the range and
// the amount, but put the day back to today and read the store again.
void OverTimeWindow::placeOnShow() {
    const QDate today = currentTime().date();
    if (!restored_) {
        restored_ = true;
        // The choice is read whole first, and shown once below.
        const QSignalBlocker blockFrom(fromCombo);
        const QSignalBlocker blockTo(toCombo);
        const QSignalBlocker blockRange(rangeCombo);
        const QSignalBlocker blockAmount(amountEdit);
        const OverTimeSettings saved = settings_.loadOverTime();
        if (saved.size)
            resize(*saved.size);
        if (saved.range)
            rangeCombo->setCurrentIndex(rangeCombo->findData(static_cast<int>(*saved.range)));
        else
            rangeCombo->setCurrentIndex(
                rangeCombo->findData(static_cast<int>(SeriesRange::OneYear)));
        fromCombo->setCurrentText(saved.from ? nameOf(*saved.from) : model_.conversion().primary);
        toCombo->setCurrentText(saved.to ? nameOf(*saved.to) : model_.conversion().secondary);
        // The blocked controls told view_ nothing, so the range, the pair and the amount are
        // handed over directly here.
        view_.setRange(static_cast<SeriesRange>(rangeCombo->currentData().toInt()));
        view_.setPair(fromCombo->currentText(), toCombo->currentText());
        amountEdit->setText(QStringLiteral("1"));
        view_.setAmount(amountEdit->text());
    }
    {
        // Blocked so that the new day does not ask for an answer before the history is read; view_
        // gets the day directly, and applyLanguage below draws everything once.
        const QSignalBlocker blockDay(dayEdit);
        dayEdit->setDate(today);
    }
    view_.setDay(today);
    readHistory();
    applyLanguage();
    fromCombo->setFocus();
    // A request comes last, so that it overrides the restored choice. The blockers are gone by
    // now, and its changes reach view_ through the handlers.
    if (asked_)
        showAsked();
}

// Keeps the request until the window can show it: at once if it is visible, otherwise when
// placeOnShow picks it up. A later request replaces one still waiting.
void OverTimeWindow::ask(const Asked &asked) {
    asked_ = asked;
    if (isVisible())
        guarded([this] { showAsked(); });
}

// Through the controls, as if typed: the view and the chart follow them.
void OverTimeWindow::showAsked() {
    // Both callers make sure that a request is there, as reading an empty optional is undefined.
    // It is taken out before use, so it is applied once and not again at the next showing.
    const Asked asked = *std::exchange(asked_, std::nullopt);
    fromCombo->setCurrentText(nameOf(asked.from));
    toCombo->setCurrentText(nameOf(asked.to));
    amountEdit->setText(withDecimalMark(asked.amount, regionalSettings().decimalSeparator));
    const QDate today = currentTime().date();
    // A day before the range shown widens it to the whole history, so that
    // the chart marks the day asked for.
    if (asked.day.isValid() && asked.day < rangeStart(view_.choice().range, today))
        rangeCombo->setCurrentIndex(rangeCombo->findData(static_cast<int>(SeriesRange::All)));
    dayEdit->setDate(asked.day.isValid() ? asked.day : today);
}

void OverTimeWindow::hideEvent(QHideEvent *event) {
    SecondaryWindow::hideEvent(event);
    const OverTimeChoice &choice = view_.choice();
    // A spontaneous hide comes from the window system, as when minimizing, and saves nothing. Nor
    // is a pair saved when either code names no known currency, which keeps the last good choice.
    if (event->spontaneous() || !findCurrencyByCode(choice.from) || !findCurrencyByCode(choice.to))
        return;
    guarded(
        [this, &choice] { settings_.saveOverTime(size(), choice.from, choice.to, choice.range); });
}

// Doubles as the full redraw: after the captions it rewrites the series, the answer, the download
// row and the day message, all of which hold words. placeOnShow relies on that.
void OverTimeWindow::applyLanguage() {
    const std::optional<Language> words = language();
    const QString heading = overTimeText(OverTimeText::Heading, words);
    setCaption(headingLabel, heading);
    setWindowTitle(heading + QStringLiteral(" - Solvano"));
    const std::pair<QWidget *, OverTimeText> captions[] = {
        {fromCaption, OverTimeText::From},        {toCaption, OverTimeText::To},
        {amountCaption, OverTimeText::Amount},    {dayCaption, OverTimeText::Day},
        {resultCaption, OverTimeText::Result},    {rangeCaption, OverTimeText::Range},
        {copyButton, OverTimeText::Copy},         {saveButton, OverTimeText::SaveCsv},
        {downloadButton, OverTimeText::Download}, {cancelButton, OverTimeText::Cancel},
        {notHeldLabel, OverTimeText::NotHeld},
    };
    for (const auto &[control, text] : captions)
        setCaption(control, overTimeText(text, words));
    for (int i = 0; i < rangeCombo->count(); ++i)
        rangeCombo->setItemText(
            i, rangeName(static_cast<SeriesRange>(rangeCombo->itemData(i).toInt()), words));
    showSeries();
    showAnswer();
    showDownloadState();
    showDayMessage();
}

// Beside the result, and as the day field's description for a screen reader.
void OverTimeWindow::showDayMessage() {
    const QString message = notADay_.isEmpty()
                                ? QString()
                                : overTimeText(OverTimeText::NotADay, language()).arg(notADay_);
    dayMessage->setText(message);
    dayMessage->setVisible(!message.isEmpty());
    dayEdit->setAccessibleDescription(message);
}

void OverTimeWindow::pairEdited() {
    if (!view_.setPair(fromCombo->currentText(), toCombo->currentText()))
        return;
    readHistory();
    showSeries();
    showAnswer();
}

// The pair's rates since 1999 as the store holds them now. A store that
// cannot be read, or that another program holds (the window's store waits
// within the stall bound), leaves the window with none, and says why until
// a read succeeds.
void OverTimeWindow::readHistory() {
    const QDate today = currentTime().date();
    HistorySnapshot snapshot;
    // On a failure the snapshot stays empty and still goes to view_, so the previous pair's rates
    // are not shown under the new names.
    try {
        snapshot = history_.snapshot(view_.pairCodes(), kFirstFixedDay, today);
        // Clears its own message only; a text the download has since written in the same label
        // stays.
        if (!readFailure_.isEmpty() && downloadStatus->text() == readFailure_)
            downloadStatus->clear();
        readFailure_.clear();
    } catch (const Error &error) {
        readFailure_ = error.message();
        downloadStatus->setText(readFailure_);
    }
    view_.setHistory(std::move(snapshot), today);
    showDownloadState();
}

void OverTimeWindow::showAnswer() {
    const DayAnswer answer =
        view_.answer(todayRatesOf(model_, regionalSettings().decimalSeparator),
                     currentTime().date(), regionalSettings().decimalSeparator, language());
    resultEdit->setText(answer.result);
    rateLine->setText(answer.line);
}

void OverTimeWindow::showSeries() {
    const PairSeries &series = view_.series();
    const std::optional<Language> words = language();
    const QChar separator = regionalSettings().decimalSeparator;
    const QString summary = seriesSummary(series, separator, words);
    summaryLabel->setText(summary);
    if (!chart)
        return;
    ChartContent content;
    content.points.reserve(series.points.size());
    // Point i of the chart is point i of the series. The marks, the chosen day and the chart's
    // callbacks all pass such indexes, so no point may be skipped or reordered here.
    for (const SeriesPoint &point : series.points)
        content.points.emplace_back(chartX(point.day), point.value);
    content.runStarts = series.runStarts;
    const OverTimeChoice &choice = view_.choice();
    content.lineName = QStringLiteral("%1 / %2").arg(choice.from, choice.to);
    content.title = series.fixed ? fixedMark(words) : QString();
    if (!series.fixed) { // a flat line has no lowest or highest day
        content.lowest = series.lowest;
        content.highest = series.highest;
    }
    if (content.lowest) {
        content.lowestName = lowestMark(words);
        content.lowestText = pointText(series.points[*series.lowest], separator);
    }
    if (content.highest) {
        content.highestName = highestMark(words);
        content.highestText = pointText(series.points[*series.highest], separator);
    }
    if (series.euroDay.isValid()) {
        content.euroDay = series.euroDay;
        content.euroDayText = euroDayMark(series.euroDayCode, series.euroDay, words);
    }
    // A fixed pair needs no held history, so the text about nothing held is kept for the other
    // pairs; in the remaining cases the summary explains the empty chart.
    content.emptyText = view_.history().isEmpty() && !series.fixed
                            ? overTimeText(OverTimeText::NothingHeld, words)
                            : summary;
    if (!series.points.empty()) {
        const DayTicks ticks = dayTicks(series.points.front().day, series.points.back().day);
        content.dayTicks = ticks.days;
        content.dayFormat = dayFormat(ticks.unit);
        // Read from series, because content leaves both marks out for a fixed pair, whose line
        // needs a value axis all the same. Zero stands in where there is none.
        const double lowest = series.lowest ? series.points[*series.lowest].value : 0;
        const double highest = series.highest ? series.points[*series.highest].value : 0;
        const ValueScale scale = valueScale(lowest, highest);
        content.valueLow = scale.low;
        content.valueHigh = scale.high;
        content.valueStep = scale.step;
        content.valueDecimals = scale.decimals;
    }
    content.numbers = numbersWith(separator);
    chart->setContent(content);
    QWidget *chartWidget = chart->widget();
    chartWidget->setAccessibleName(
        overTimeText(OverTimeText::ChartName, words).arg(nameOf(choice.from), nameOf(choice.to)));
    chartWidget->setAccessibleDescription(summary);
    // Comes after setContent, because the mark is an index into the points just set.
    showChosenDay();
    showDownloadState();
}

// The point of the rate the chosen day uses: the Friday's for a Saturday.
void OverTimeWindow::showChosenDay() {
    if (!chart)
        return;
    const PairSeries &series = view_.series();
    const QDate day = view_.choice().day;
    std::optional<std::size_t> index = series.pointOnOrBefore(day);
    // A point later than the day is no rate for it, so a day before the first point gets no mark.
    // A Sunday keeps the index of the Friday before, whose day is not later.
    if (index && series.points[*index].day > day)
        index.reset();
    chart->setChosen(index,
                     index ? pointText(series.points[*index], regionalSettings().decimalSeparator)
                           : QString());
}

void OverTimeWindow::chooseDay(QDate day) {
    // Goes through the field, whose dateChanged handler then updates view_, the answer and the
    // mark.
    dayEdit->setDate(day);
}

void OverTimeWindow::copySeries() {
    QApplication::clipboard()->setText(seriesTabText(view_.series()));
}

// The system's dialog, without waiting in it: the file is written when a
// name is chosen.
void OverTimeWindow::saveCsv() {
    auto *dialog = new QFileDialog(this, overTimeText(OverTimeText::SaveCsvTitle, language()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(overTimeText(OverTimeText::CsvFiles, language()));
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    const OverTimeChoice &choice = view_.choice();
    dialog->selectFile(QStringLiteral("%1-%2.csv").arg(choice.from, choice.to));
    // The series is read from view_ when the name is chosen, not when the dialog opens, so the
    // file also holds what an import brought in between.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &path) { guarded([this, path] { saveCsvTo(path); }); });
    dialog->open();
}

void OverTimeWindow::saveCsvTo(const QString &path) {
    const OverTimeChoice &choice = view_.choice();
    // QSaveFile writes to a temporary file that takes the target's place on commit, so a failure
    // to open, write or commit leaves an earlier file of that name as it was.
    QSaveFile file(path);
    const QByteArray text = seriesCsvText(view_.series(), choice.from, choice.to).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error(QStringLiteral("The file %1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}

void OverTimeWindow::startDownload() {
    downloadStatus->clear();
    // Throws if a transfer is running, and the lines after it are then skipped. showDownloadState
    // has to follow it, as it asks whether a download runs.
    download_->start();
    progressBar->setRange(0, 0);
    showDownloadState();
    // The download button has just been hidden, so the focus is given to the button that ends the
    // run.
    cancelButton->setFocus();
}

// The offer to download shows while the whole history is not held, and
// while a download runs.
void OverTimeWindow::showDownloadState() {
    const bool running = download_->isRunning();
    // Three states: while running, the bar and the cancel button; at rest with history missing,
    // the note and the download button; with the whole history held, none of these four.
    const bool offer = running || !view_.holdsWholeHistory();
    notHeldLabel->setVisible(offer && !running);
    downloadButton->setVisible(offer && !running);
    progressBar->setVisible(running);
    cancelButton->setVisible(running);
    downloadStatus->setVisible(!downloadStatus->text().isEmpty());
}

} // namespace solvano::ui
