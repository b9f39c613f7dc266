// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

// The main window. Solvano keeps its state in the controls of four windows:
// this one holds the amount (Edit1), the result (Edit2), the two currency
// names (Label2, Label3) and the factor (Label5); the configuration window
// (Form2) holds the choice of currencies, language and notation; the rates
// window (Form4) the six editable euro rates, the source address and the
// date; the help window (Form3) only text. Handlers read controls, call the
// engine in src/core and write controls; settings live in the registry file.
class TForm1 : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY(TForm1)
public:
    TForm1();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;

    QAction *MainMenu = nullptr;
    QAction *Opzioni1 = nullptr;
    QAction *Esci = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QAction *AOT = nullptr;
    QAction *N1 = nullptr;
    QAction *Configuration2 = nullptr;
    QAction *Configuration1 = nullptr;
    QAction *Quit1 = nullptr;
    QAction *Quit2 = nullptr;

    void FormShow();
    void FormActivate();
    void FormDblClick();
    void Edit1Change();
    void MainMenuClick();
    void Opzioni1Click();
    void EsciClick();
    void AOTClick();
    void N1Click();
    void Configuration2Click();
    void Configuration1Click();
    void Quit2Click();

    void loadSettings();
    void applyLanguage();
    void enterCompactMode();
    void enterCompactModeFromRates();
    void leaveCompactMode();

    QPoint popupPoint() const; // where a double click opens the popup menu

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void createConnections();
    void placeConfigurationForCompactMode();
    void focusWindowChanged(QWindow *now);

    QWidget *client_ = nullptr;
    QWindow *lastFocusWindow_ = nullptr;
    bool activatedOnce_ = false;
};
