// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "platform/errorreport.h"
#include "ui/controls.h"
#include "ui/fieldmenu.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/globals.h"
#include "ui/handlers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShowEvent>
#include <QWindow>

using namespace solvano;
using namespace solvano::ui;

namespace {

// Builds the main window from controls at fixed positions, connects its menus to handler methods
// and reacts to being shown, double-clicked and focused. The constructor makes controls first,
// then menus, then connections, because the last step uses the pointers set by the other two.
// Clicks and window events reach their handlers through runHandler; the handlers here are short
// and open a window or menu, close this one, or pass on to the settings, language, topmost and
// compact mode code.
const Qt::WindowFlags kMainWindowFrame = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

TForm1::TForm1() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Solvano  (International Edition)"));
    // The window starts on top, which has to agree with the check mark createMenus gives AOT:
    // AOTClick decides from the mark alone.
    setWindowFlags(kMainWindowFrame | Qt::WindowStaysOnTopHint);
    setFont(formFont());
    createControls();
    createMenus();
    createConnections();
    // The design height of 90 is for the control area only, so the menu bar's height is added to
    // it.
    resize(271, 90 + menuBar()->sizeHint().height());
    move(64, 93);
}

void TForm1::createControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);

    // Control, position and size, initial text: as designed.
    Label1 = place<QLabel>(client_, "Label1", {216, 72, 49, 14});
    Label1->setFont(designFont("Arial", 8, true));
    setCaption(Label1, QStringLiteral("Marbelin"));
    Label2 = place<QLabel>(client_, "Label2", {8, 16, 53, 13});
    setCaption(Label2, QStringLiteral("Italian Liras"));
    Label3 = place<QLabel>(client_, "Label3", {8, 48, 22, 13});
    setCaption(Label3, QStringLiteral("Euro"));
    Label4 = place<QLabel>(client_, "Label4", {8, 72, 69, 13});
    setCaption(Label4, QStringLiteral("Exchange rate"));
    Label5 = place<QLabel>(client_, "Label5", {104, 72, 39, 13});
    setCaption(Label5, QStringLiteral("1936,27"));
    Edit1 = place<QLineEdit>(client_, "Edit1", {104, 8, 161, 21});
    Edit1->setText(QStringLiteral("0,0"));
    Edit2 = place<QLineEdit>(client_, "Edit2", {104, 40, 161, 21});
    Edit2->setText(QStringLiteral("0,0"));
}

void TForm1::createMenus() {
    auto menuItem = [this](const char *name, const char *text) {
        // The window owns the action. Adding it to a menu or menu bar does not transfer ownership.
        auto *action = new QAction(QString::fromUtf8(text), this);
        action->setObjectName(QLatin1String(name));
        return action;
    };

    MainMenu = menuItem("MainMenu", "&Configuration");
    Opzioni1 = menuItem("Opzioni1", "&Help");
    Esci = menuItem("Esci", "&Quit");
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // These are plain actions without submenus, so a click on the bar triggers them directly
    // instead of opening a list.
    bar->addAction(MainMenu);
    bar->addAction(Opzioni1);
    bar->addAction(Esci);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AOT = menuItem("AOT", "&Stay On Top");
    AOT->setCheckable(true);
    AOT->setChecked(true);
    N1 = menuItem("N1", "&Speedy  Access");
    N1->setCheckable(true);
    Configuration2 = menuItem("Configuration2", "&Configure");
    Configuration1 = menuItem("Configuration1", "&Help");
    // The design's caption "-" means a separator line; Qt's style would draw
    // a separator's text beside the line, so it has none.
    Quit1 = menuItem("Quit1", "");
    Quit1->setSeparator(true);
    Quit2 = menuItem("Quit2", "&Quit");
    PopupMenu1->addActions({AOT, N1, Configuration2, Configuration1, Quit1, Quit2});
}

void TForm1::createConnections() {
    // Check marks are ours to set, as the handlers decide.
    auto onClick = [this](QAction *action, void (TForm1::*handler)()) {
        // Qt toggles a checkable action before it emits triggered, so the toggle is undone first
        // and the handler sees the state from before the click. With AOT checked, Qt unchecks it,
        // this lambda checks it again, and AOTClick takes its else branch.
        connect(action, &QAction::triggered, this, [this, action, handler] {
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            runHandler(this, handler);
        });
    };
    onClick(MainMenu, &TForm1::MainMenuClick);
    onClick(Opzioni1, &TForm1::Opzioni1Click);
    onClick(Esci, &TForm1::EsciClick);
    onClick(AOT, &TForm1::AOTClick);
    onClick(N1, &TForm1::N1Click);
    onClick(Configuration2, &TForm1::Configuration2Click);
    onClick(Configuration1, &TForm1::Configuration1Click);
    onClick(Quit2, &TForm1::Quit2Click);

    // Connected only after createControls has put "0,0" into the field, so that this first text
    // does not run Edit1Change.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { runHandler(this, &TForm1::Edit1Change); });

    // The popup's items are reachable from the keyboard through the fields.
    for (QLineEdit *field : {Edit1, Edit2})
        addPopupToContextMenu(field, PopupMenu1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
    client_->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TForm1::focusWindowChanged);
}

void TForm1::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. FormShow is skipped then, so the settings are not loaded again over the current
    // state.
    if (!event->spontaneous())
        runHandler(this, &TForm1::FormShow);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    // A double click on a control (labels included) is not the window's.
    if (watched == client_ && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The filter sits on the client widget, so the position is already in its coordinates, as
        // childAt expects. A null result means the click hit bare background. The event is
        // consumed in both cases.
        if (!client_->childAt(mouse->position().toPoint()))
            runHandler(this, &TForm1::FormDblClick);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The language follows the focus back from another window of the program,
// not from another program and not from a menu.
void TForm1::focusWindowChanged(QWindow *now) {
    // This pointer is only compared with other window handles and never dereferenced.
    QWindow *previous = lastFocusWindow_;
    if (now && now == windowHandle()) {
        const bool fromOurWindow = (Form2 && previous == Form2->windowHandle()) ||
                                   (Form3 && previous == Form3->windowHandle()) ||
                                   (Form4 && previous == Form4->windowHandle());
        // The first activation counts whatever had the focus before, so the language is applied
        // once at the start.
        if (!activatedOnce_ || fromOurWindow) {
            activatedOnce_ = true;
            runHandler(this, &TForm1::FormActivate);
        }
    }
    // A popup is left out of the record. When a menu opens over the main window and closes again,
    // the previous window is still the main window, which is none of the three others, so
    // FormActivate does not run.
    if (!now || now->type() != Qt::Popup)
        lastFocusWindow_ = now;
}

void TForm1::FormShow() {
    loadSettings();
}

void TForm1::FormActivate() {
    applyLanguage();
}

// With an outer top left corner at (64, 93) the menu opens at (76, 105), just inside the window.
QPoint TForm1::popupPoint() const {
    return outerGeometry(this).topLeft() + QPoint(12, 12);
}

void TForm1::FormDblClick() {
    PopupMenu1->popup(popupPoint());
}

void TForm1::MainMenuClick() {
    showWindow(Form2);
}

void TForm1::Configuration2Click() {
    showWindow(Form2);
    // Comes after showWindow, so a position set here replaces one given while showing.
    placeConfigurationForCompactMode();
}

void TForm1::Opzioni1Click() {
    showWindow(Form3);
}

void TForm1::Configuration1Click() {
    showWindow(Form3);
}

void TForm1::EsciClick() {
    close();
}

void TForm1::Quit2Click() {
    close();
}

void TForm1::AOTClick() {
    // The mark still tells the state before the click, since the lambda in createConnections has
    // undone Qt's toggle. Each branch therefore sets the mark itself, together with the window's
    // topmost state.
    if (!AOT->isChecked()) {
        AOT->setChecked(true);
        setTopmost(this, true);
    } else {
        setTopmost(this, false);
        AOT->setChecked(false);
    }
}

void TForm1::N1Click() {
    // As in AOTClick, the mark read here is the one from before the click: unchecked means that
    // compact mode is to be entered. This method itself leaves the mark as it is.
    if (!N1->isChecked())
        enterCompactMode();
    else
        leaveCompactMode();
}
