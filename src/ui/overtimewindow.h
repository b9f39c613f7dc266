// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/pastdays/overtimeview.h"
#include "ui/dayedit.h"
#include "ui/pairchart.h"
#include "ui/secondarywindow.h"

#include <QDate>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace solvano {
class HistoryDownload;
class HistoryStore;
class Model;
class SettingsStore;
} // namespace solvano

namespace solvano::ui {

class CurrencyCombo;

// "Rates over time": a conversion on any day and a chart of the pair over a
// range. Ours, not the design's: built with layouts, resizable. Its state is
// an OverTimeView; the main window's model gives the pair it starts from,
// the language and, through the settings store, today's saved rates. It
// changes nothing in the other windows.
class OverTimeWindow : public SecondaryWindow {
    Q_OBJECT
    Q_DISABLE_COPY(OverTimeWindow)
public:
    struct Needs {
        Model &model;
        SettingsStore &settings;
        HistoryStore &history;
        QString historyAddress; // where Download fetches the whole history
        PairChartFactory chartFactory;
    };
    explicit OverTimeWindow(const Needs &needs);
    ~OverTimeWindow() override;

signals:
    void historyImported(); // the store holds what Download brought

public:
    QLabel *headingLabel = nullptr;
    QLabel *fromCaption = nullptr;
    QLabel *toCaption = nullptr;
    QLabel *amountCaption = nullptr;
    QLabel *dayCaption = nullptr;
    QLabel *resultCaption = nullptr;
    QLabel *rangeCaption = nullptr;
    CurrencyCombo *fromCombo = nullptr;
    CurrencyCombo *toCombo = nullptr;
    QLineEdit *amountEdit = nullptr;
    DayEdit *dayEdit = nullptr;
    QLabel *dayMessage = nullptr; // says when the day typed is no day
    QLineEdit *resultEdit = nullptr;
    QLabel *rateLine = nullptr;
    QComboBox *rangeCombo = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *saveButton = nullptr;
    QLabel *notHeldLabel = nullptr;
    QPushButton *downloadButton = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *cancelButton = nullptr;
    QLabel *downloadStatus = nullptr;
    PairChart *chart = nullptr;
    QLabel *summaryLabel = nullptr;

    const OverTimeView &view() const { return view_; }
    HistoryDownload &download() { return *download_; }

    // Opens on today, with the remembered pair and range (the main window's
    // pair the first time), or on the conversion asked for.
    void placeOnShow() override;

    // A conversion asked for from outside the window (the desktop's search,
    // `solvano show`): shown now when the window is open, else when it opens.
    // Codes of the program's currencies; the amount with a dot; no day is today.
    struct Asked {
        QString amount;
        QString from;
        QString to;
        QDate day;
    };
    void ask(const Asked &asked);
    void applyLanguage();

    // Test hook: a path the save dialog would give.
    void saveCsvTo(const QString &path);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void createControls();
    void createConnections();
    void readHistory();
    void pairEdited();
    void showAsked();
    void showAnswer();
    void showSeries();
    void showChosenDay();
    void showDayMessage();
    void chooseDay(QDate day);
    void copySeries();
    void saveCsv();
    void startDownload();
    void showDownloadState();
    std::optional<Language> language() const;

    Model &model_;
    SettingsStore &settings_;
    HistoryStore &history_;
    OverTimeView view_;
    HistoryDownload *download_ = nullptr;
    QString readFailure_; // shown while the store cannot be read
    QString notADay_;     // the day field's text while it is no day
    bool restored_ = false;
    std::optional<Asked> asked_;
};

} // namespace solvano::ui
