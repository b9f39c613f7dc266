// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow.h"

#include "core/settings/model.h"
#include "platform/errorreport.h"
#include "ui/controls.h"
#include "ui/fieldmenu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShowEvent>
#include <QWindow>

namespace solvano::ui {
namespace {

const Qt::WindowFlags kMainWindowFrame = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

MainWindow::MainWindow(Model &model) : model_(model) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Solvano  (International Edition)"));
    setWindowFlags(kMainWindowFrame | Qt::WindowStaysOnTopHint);
    setFont(formFont());
    createControls();
    createMenus();
    createConnections();
    resize(271, 90 + menuBar()->sizeHint().height());
    move(64, 93);
}

void MainWindow::createControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);

    // Control, position and size, initial text: as designed.
    brandLabel = place<QLabel>(client_, "Label1", {216, 72, 49, 14});
    brandLabel->setFont(designFont("Arial", 8, true));
    setCaption(brandLabel, QStringLiteral("Marbelin"));
    primaryLabel = place<QLabel>(client_, "Label2", {8, 16, 53, 13});
    setCaption(primaryLabel, QStringLiteral("Italian Liras"));
    secondaryLabel = place<QLabel>(client_, "Label3", {8, 48, 22, 13});
    setCaption(secondaryLabel, QStringLiteral("Euro"));
    factorCaption = place<QLabel>(client_, "Label4", {8, 72, 69, 13});
    setCaption(factorCaption, QStringLiteral("Exchange rate"));
    factorLabel = place<QLabel>(client_, "Label5", {104, 72, 39, 13});
    setCaption(factorLabel, QStringLiteral("1936,27"));
    amountEdit = place<QLineEdit>(client_, "Edit1", {104, 8, 161, 21});
    amountEdit->setText(QStringLiteral("0,0"));
    resultEdit = place<QLineEdit>(client_, "Edit2", {104, 40, 161, 21});
    resultEdit->setText(QStringLiteral("0,0"));

    // A buddy label would turn an '&' in its caption into a shortcut, so the
    // currency labels, whose texts the user types, name their fields through
    // setCaption instead.
    nameFieldBy(primaryLabel, amountEdit);
    nameFieldBy(secondaryLabel, resultEdit);
    factorCaption->setBuddy(factorLabel);
}

void MainWindow::createMenus() {
    auto menuItem = [this](const char *name, const char *text) {
        auto *action = new QAction(QString::fromUtf8(text), this);
        action->setObjectName(QLatin1String(name));
        return action;
    };

    configureAction = menuItem("MainMenu", "&Configuration");
    // Ours, not the design's: it goes before Help, in both menus, with an
    // Alt key no other item of either menu or of the fields' edit menus uses.
    overTimeAction = menuItem("OverTime1", "Rates &over time");
    helpAction = menuItem("Opzioni1", "&Help");
    quitAction = menuItem("Esci", "&Quit");
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->addAction(configureAction);
    bar->addAction(overTimeAction);
    bar->addAction(helpAction);
    bar->addAction(quitAction);

    popupMenu = new QMenu(this);
    popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    stayOnTopAction = menuItem("AOT", "&Stay On Top");
    stayOnTopAction->setCheckable(true);
    stayOnTopAction->setChecked(true);
    compactModeAction = menuItem("N1", "&Speedy  Access");
    compactModeAction->setCheckable(true);
    popupConfigureAction = menuItem("Configuration2", "&Configure");
    popupOverTimeAction = menuItem("OverTime2", "Rates &over time");
    popupHelpAction = menuItem("Configuration1", "&Help");
    // The design's caption "-" means a separator line; Qt's style would draw
    // a separator's text beside the line, so it has none.
    popupSeparator = menuItem("Quit1", "");
    popupSeparator->setSeparator(true);
    popupQuitAction = menuItem("Quit2", "&Quit");
    popupMenu->addActions({stayOnTopAction, compactModeAction, popupConfigureAction,
                           popupOverTimeAction, popupHelpAction, popupSeparator, popupQuitAction});
}

void MainWindow::createConnections() {
    // Check marks are ours to set, as the handlers decide.
    auto onClick = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this, [this, action, handler] {
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            guarded([this, handler] { handler(this); });
        });
    };
    onClick(configureAction, [](MainWindow *w) { emit w->configureRequested(false); });
    onClick(popupConfigureAction, [](MainWindow *w) { emit w->configureRequested(true); });
    onClick(overTimeAction, [](MainWindow *w) { emit w->overTimeRequested(); });
    onClick(popupOverTimeAction, [](MainWindow *w) { emit w->overTimeRequested(); });
    onClick(helpAction, [](MainWindow *w) { emit w->helpRequested(); });
    onClick(popupHelpAction, [](MainWindow *w) { emit w->helpRequested(); });
    onClick(quitAction, [](MainWindow *w) { w->close(); });
    onClick(popupQuitAction, [](MainWindow *w) { w->close(); });
    onClick(stayOnTopAction, [](MainWindow *w) { w->toggleStayOnTop(); });
    onClick(compactModeAction, [](MainWindow *w) { w->toggleCompactMode(); });

    connect(amountEdit, &QLineEdit::textChanged, this,
            [this] { guarded([this] { convertAmount(); }); });
    connect(&model_, &Model::conversionChanged, this, &MainWindow::showConversion);

    // The popup's items are reachable from the keyboard through the fields.
    for (QLineEdit *field : {amountEdit, resultEdit})
        addPopupToContextMenu(field, popupMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popupMenu->popup(mapToGlobal(pos)); });
    client_->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MainWindow::focusWindowChanged);
}

void MainWindow::showConversion() {
    const Conversion &conversion = model_.conversion();
    setCaption(primaryLabel, conversion.primary);
    setCaption(secondaryLabel, conversion.secondary);
    setCaption(factorLabel, shownFactor(conversion.factor));
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { emit firstShown(); });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // A double click on a control (labels included) is not the window's.
    if (watched == client_ && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!client_->childAt(mouse->position().toPoint()))
            popupMenu->popup(popupPoint());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The language follows the focus back from another window of the program,
// not from another program and not from a menu.
void MainWindow::focusWindowChanged(QWindow *now) {
    QWindow *previous = lastFocusWindow_;
    if (now && now == windowHandle()) {
        bool fromOwnWindow = false;
        for (QWidget *window : std::as_const(ownWindows_))
            fromOwnWindow = fromOwnWindow || (previous && previous == window->windowHandle());
        if (!activatedOnce_ || fromOwnWindow) {
            activatedOnce_ = true;
            guarded([this] { emit activatedFromOwnWindow(); });
        }
    }
    if (!now || now->type() != Qt::Popup)
        lastFocusWindow_ = now;
}

QPoint MainWindow::popupPoint() const {
    return outerGeometry(this).topLeft() + QPoint(12, 12);
}

void MainWindow::clearAmount() {
    amountEdit->setText(QString());
    resultEdit->setText(QString());
}

void MainWindow::showZeroAmount(bool dotNotation) {
    const QString zero = dotNotation ? QStringLiteral("0.0") : QStringLiteral("0,0");
    amountEdit->setText(zero);
    resultEdit->setText(zero);
}

void MainWindow::showRateOrigin(const QString &text) {
    // Qt guesses whether a tooltip is rich text; a date or a server's reason
    // phrase that looks like markup must still show as typed, so the tip is
    // always rich text with everything from outside escaped.
    const QString tip = QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                        QStringLiteral("</p>");
    for (QWidget *widget :
         {static_cast<QWidget *>(factorLabel), static_cast<QWidget *>(resultEdit)}) {
        widget->setToolTip(tip);
        widget->setAccessibleDescription(text);
    }
}

void MainWindow::toggleStayOnTop() {
    if (!stayOnTopAction->isChecked()) {
        stayOnTopAction->setChecked(true);
        setTopmost(this, true);
    } else {
        setTopmost(this, false);
        stayOnTopAction->setChecked(false);
    }
}

void MainWindow::toggleCompactMode() {
    if (!compactModeAction->isChecked())
        enterCompactMode();
    else
        leaveCompactMode();
}

} // namespace solvano::ui
