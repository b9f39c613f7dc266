// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace solvano {
class Model;
}

namespace solvano::ui {

// The main window. The program's state lives in the Model (src/core): the
// language, the pair and its factor, the notation, the six rates with their
// day and address. This window shows the pair and the factor and converts
// the amount typed; the configuration window changes the pair, the rates
// window the rates, the automatic refresh both; the settings store alone
// reads and writes the settings. Windows ask each other for nothing: the
// wiring in windows.cpp connects their signals.
class MainWindow : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY(MainWindow)
public:
    explicit MainWindow(Model &model);

    QLabel *brandLabel = nullptr;
    QLabel *primaryLabel = nullptr;
    QLabel *secondaryLabel = nullptr;
    QLabel *factorCaption = nullptr;
    QLabel *factorLabel = nullptr;
    QLineEdit *amountEdit = nullptr;
    QLineEdit *resultEdit = nullptr;

    QAction *configureAction = nullptr;
    QAction *overTimeAction = nullptr; // ours: "Rates over time", before Help
    QAction *helpAction = nullptr;
    QAction *quitAction = nullptr;

    QMenu *popupMenu = nullptr;
    QAction *stayOnTopAction = nullptr;
    QAction *compactModeAction = nullptr;
    QAction *popupConfigureAction = nullptr;
    QAction *popupOverTimeAction = nullptr;
    QAction *popupHelpAction = nullptr;
    QAction *popupSeparator = nullptr;
    QAction *popupQuitAction = nullptr;

    // Runs on every change of the amount, and after the factor changed
    // under a typed amount.
    void convertAmount();
    void clearAmount();
    // The amount and the result before anything is typed, in the notation.
    void showZeroAmount(bool dotNotation);

    void enterCompactMode();
    void enterCompactModeFromRates();
    void leaveCompactMode();
    bool compactModeAtBottom() const; // parked where the configuration would open off-screen

    // The windows whose return of the focus applies the language again.
    void setOwnWindows(const QList<QWidget *> &windows) { ownWindows_ = windows; }
    // Tooltip and accessible description of the factor and the result.
    void showRateOrigin(const QString &text);

    QPoint popupPoint() const; // where a double click opens the popup menu

signals:
    void firstShown();             // the settings load runs
    void activatedFromOwnWindow(); // the language is applied again
    void configureRequested(bool fromPopup);
    void helpRequested();
    void overTimeRequested();
    void compactModeEntered(); // the secondary windows close
    void compactModeLeft();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void createConnections();
    void showConversion();
    void focusWindowChanged(QWindow *now);
    void toggleStayOnTop();
    void toggleCompactMode();

    Model &model_;
    QWidget *client_ = nullptr;
    QWindow *lastFocusWindow_ = nullptr;
    QList<QWidget *> ownWindows_;
    bool activatedOnce_ = false;
};

} // namespace solvano::ui
