// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace solvano::ui {

const QStringList &designFontStandIns() {
    // "Sans Serif" names no installed family: Qt then asks fontconfig for
    // the system's sans serif.
    static const QStringList standIns{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                      QStringLiteral("Nimbus Sans"), QStringLiteral("Sans Serif")};
    return standIns;
}

void mapDesignFonts() {
    // Adds only what is not there yet, so a second call changes nothing.
    for (const char *family : {"MS Sans Serif", "Arial"})
        QFont::insertSubstitutions(QLatin1String(family), designFontStandIns());
    // Menus and message boxes write in the windows' font too. Every edit
    // field lays its text out once in the application's font while it is
    // made, so a second family would otherwise be loaded at start for that.
    QApplication::setFont(formFont());
}

QString primaryScreenResolution() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // QScreen reports device-independent pixels, the unit of every position
    // and size the windows use.
    const QSize size = screen->geometry().size();
    return QStringLiteral("%1,%2").arg(size.width()).arg(size.height());
}

QFont designFont(const char *family, int pointSize, bool bold) {
    QFont font(QLatin1String(family), pointSize, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont formFont() {
    return designFont("MS Sans Serif", 8);
}

namespace {

// The width QCommonStyle gives a push button for its caption: the caption
// (without its mnemonic marker), the button margin and the frame on both
// sides.
int buttonWidthFor(const QAbstractButton *button) {
    QString shown = button->text();
    shown.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    const QStyle *style = button->style();
    return QFontMetrics(button->font()).horizontalAdvance(shown) +
           style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

void fitButtonToCaption(QAbstractButton *button) {
    const QVariant rightLimit = button->property("growRightUpTo");
    if (!rightLimit.isValid())
        return;
    const int designWidth = button->property("designWidth").toInt();
    const int width = std::clamp(buttonWidthFor(button), designWidth,
                                 std::max(designWidth, rightLimit.toInt() - button->x()));
    button->resize(width, button->height());
}

} // namespace

void growRightUpTo(QAbstractButton *button, int rightLimit) {
    button->setProperty("designWidth", button->width());
    button->setProperty("growRightUpTo", rightLimit);
    fitButtonToCaption(button);
}

void showPlainText(QWidget *control) {
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setTextFormat(Qt::PlainText);
}

QLabel *placeLabel(QWidget *parent, const char *name, QRect geometry, const char *caption) {
    auto *label = place<QLabel>(parent, name, geometry);
    setCaption(label, QString::fromUtf8(caption));
    return label;
}

void setCaption(QObject *control, const QString &text) {
    if (auto *action = qobject_cast<QAction *>(control)) {
        action->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        if (!label->property("fixedSize").toBool())
            label->adjustSize();
        if (auto *field = label->property("namesField").value<QWidget *>())
            field->setAccessibleName(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
        fitButtonToCaption(button);
    }
}

void nameFieldBy(QLabel *label, QWidget *field) {
    label->setProperty("namesField", QVariant::fromValue(field));
    field->setAccessibleName(label->text());
}

QString captionOf(const QObject *control) {
    if (auto *action = qobject_cast<const QAction *>(control))
        return action->text();
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    return {};
}

QRect outerGeometry(const QWidget *window) {
    return window->frameGeometry();
}

// A window that is being shown does not know its frame yet, and Qt would
// place its client area at the point. Our windows share one kind of frame,
// so a mapped one tells how far the client area sits inside it.
static QMargins knownFrameMargins() {
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        const QWindow *handle = other->windowHandle();
        if (handle && other->isVisible() && !handle->frameMargins().isNull())
            return handle->frameMargins();
    }
    return {};
}

void moveOuter(QWidget *window, QPoint topLeft) {
    QWindow *handle = window->windowHandle();
    if (handle && window->isVisible() && handle->frameMargins().isNull()) {
        const QMargins frame = knownFrameMargins();
        window->move(topLeft + QPoint(frame.left(), frame.top()));
    } else {
        window->move(topLeft);
    }
}

void setOuterGeometry(QWidget *window, const QRect &outer) {
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(outer.size() - frame);
    window->move(outer.topLeft());
}

void setTabOrderOf(std::initializer_list<QWidget *> controls) {
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void showWindow(QWidget *window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void setTopmost(QWidget *window, bool topmost) {
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    if (QWindow *handle = window->windowHandle()) {
        // Tell the window system directly: changing a visible widget's flags
        // would hide and re-create it.
        window->overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        window->setWindowFlags(flags);
    }
}

void uncheckRadio(QRadioButton *button) {
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

} // namespace solvano::ui
