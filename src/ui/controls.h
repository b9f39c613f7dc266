// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QAbstractButton;
class QLabel;
class QObject;
class QRadioButton;
class QWidget;

// Small helpers that give Qt widgets the habits of the original controls:
// design positions, self-sizing labels, captions, outer window geometry.
namespace solvano::ui {

// The design families "MS Sans Serif" and "Arial" do not exist on Linux. They
// map, through Qt's font substitution, to fonts of Arial's proportions, the
// first installed of: Liberation Sans (Debian's fonts-liberation2), Arimo,
// Nimbus Sans, then the system's sans serif; the application's own font
// (menus, message boxes) becomes the windows' "MS Sans Serif" 8 too. Call
// before any window is made; the program and the window tests call this.
void mapDesignFonts();
const QStringList &designFontStandIns(); // the list above, in order

// A font of the design: its family (mapped as above) at its point size.
QFont designFont(const char *family, int pointSize, bool bold = false);
QFont formFont(); // "MS Sans Serif", 8 points, or the system's stand-in

// The screen resolution text, "width,height", of the primary screen in
// logical pixels: at a scale factor the layout's positions are logical too.
QString primaryScreenResolution();

// A label shows its text as it stands, never as markup: captions carry text
// from documents, servers and the settings file. Other controls are left as
// they are.
void showPlainText(QWidget *control);

// Creates a child named `name` at its design position and size.
template <class Control> Control *place(QWidget *parent, const char *name, QRect geometry) {
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    showPlainText(control);
    return control;
}

// A label placed as above, with its design-time caption (UTF-8).
QLabel *placeLabel(QWidget *parent, const char *name, QRect geometry, const char *caption);

// Caption of a label, button or menu item. Labels that size themselves to
// their caption (all but fixed-size ones) are resized.
void setCaption(QObject *control, const QString &text);
QString captionOf(const QObject *control);

// A push button whose caption needs more than the button's design width
// (the caption plus the style's button margin and frame) grows to the right,
// its right edge no further than `rightLimit`; a shorter caption gives it its
// design width back. For captions of the language table that do not fit the
// design even in the mapped font; setCaption keeps it up to date.
void growRightUpTo(QAbstractButton *button, int rightLimit);

// The field keeps the label's caption as its accessible name, following
// every later setCaption of the label.
void nameFieldBy(QLabel *label, QWidget *field);

// Positions and sizes that include the window frame, as the window system's.
QRect outerGeometry(const QWidget *window);
void moveOuter(QWidget *window, QPoint topLeft);
void setOuterGeometry(QWidget *window, const QRect &outer);

// Tab moves through the controls in this order.
void setTabOrderOf(std::initializer_list<QWidget *> controls);

// Makes a secondary window visible and brings it to the front.
void showWindow(QWidget *window);

// Keeps the window above all others (or not) without re-creating it.
void setTopmost(QWidget *window, bool topmost);

// A radio button that is alone in its group cannot be unchecked by a click;
// the program still unchecks it.
void uncheckRadio(QRadioButton *button);

} // namespace solvano::ui
