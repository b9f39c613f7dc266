// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption fits, in every language, at every scale: for each window and
// language, where the ink of each label, button, radio button and check box
// ends, measured in the font the control renders with. The design lets some
// rectangles overlap (RadioButton1 at 120 + 89 reaches into RadioButton2 at
// 200); what counts is that the texts do not meet.
//
// ctest runs this binary at QT_SCALE_FACTOR 1, 1.5 and 2, each on a screen of
// 800 x 600 logical pixels (tests/data/offscreen-*.json).
#include "support/forms_fixture.h"

#include "core/currencies/currency.h"
#include "platform/systemvalues.h"
#include "ui/accessiblewindows.h"
#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/overtimewindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <iostream>
#include <sstream>

using solvano::ui::captionOf;
using solvano::ui::ControlGroup;
using solvano::ui::designFontStandIns;
using solvano::ui::outerGeometry;

namespace {

// The fonts of the mapped families that have Arial's proportions; the design
// widths hold for these, not for the last resorts of the list.
bool isMappedFont(const QString &family) {
    return family == QLatin1String("Liberation Sans") || family == QLatin1String("Arimo");
}

// The text a button shows: "&" marks a mnemonic, "&&" shows one "&".
QString shownText(QString text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// Where a control's caption is drawn, in its parent's coordinates: the ink
// starts at the control's left edge (for radio buttons and check boxes after
// the indicator, as the style lays it out; for push buttons centred in the
// button's contents) and is as wide as the caption in the control's font.
struct Ink {
    QWidget *control = nullptr;
    QString text;
    int start = 0;
    int advance = 0;
    int end() const { return start + advance; }
    bool fits = true; // push buttons: the caption fits inside the button
    int room = 0;     // push buttons: the width left for the caption
};

// A label that wraps its words never runs past its width.
bool hasCaption(const QWidget *widget) {
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->wordWrap();
    return qobject_cast<const QAbstractButton *>(widget);
}

// The indicator of a radio button or check box and the gap after it, as the
// style reports them. The style lays the caption out one pixel earlier (its
// contents rectangle starts at the indicator's last pixel plus the gap); the
// later of the two is taken.
int indicatorRoom(const QAbstractButton *button) {
    QStyle *style = button->style();
    if (qobject_cast<const QRadioButton *>(button))
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    if (qobject_cast<const QCheckBox *>(button))
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    return 0;
}

// Where a control sits in its window's client area: the language buttons sit
// in a group that draws nothing, so their place is the group's plus theirs.
QRect placeIn(const QWidget *control) {
    QRect geometry = control->geometry();
    if (qobject_cast<const ControlGroup *>(control->parentWidget()))
        geometry.translate(control->parentWidget()->pos());
    return geometry;
}

Ink inkOf(QWidget *control) {
    Ink ink;
    ink.control = control;
    const QFontMetrics metrics(control->font());
    QStyle *style = control->style();
    if (auto *label = qobject_cast<QLabel *>(control)) {
        // A label with a buddy draws its '&' as the underline of its key.
        ink.text = label->buddy() ? shownText(label->text()) : label->text();
        ink.advance = metrics.horizontalAdvance(ink.text);
        const int indent = std::max(label->indent(), 0);
        ink.start = placeIn(label).x() + label->contentsRect().left() + label->margin() + indent;
        EXPECT_TRUE(label->alignment() & Qt::AlignLeft) << label->objectName().toStdString();
        return ink;
    }
    auto *button = qobject_cast<QAbstractButton *>(control);
    ink.text = shownText(button->text());
    ink.advance = metrics.horizontalAdvance(ink.text);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.iconSize = button->iconSize();
    if (qobject_cast<QRadioButton *>(button)) {
        const QRect contents =
            style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        ink.start = placeIn(button).x() + std::max(contents.left(), indicatorRoom(button));
    } else if (qobject_cast<QCheckBox *>(button)) {
        const QRect contents = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        ink.start = placeIn(button).x() + std::max(contents.left(), indicatorRoom(button));
    } else {
        // Centred in the button's contents; it fits when the button has room
        // for the caption, the style's button margin and its frame on both
        // sides (QCommonStyle's size of a push button for its caption).
        const QRect contents =
            style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        ink.room = button->width() - style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) -
                   2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        ink.fits = ink.advance <= ink.room;
        ink.start = placeIn(button).x() + contents.left() + (contents.width() - ink.advance) / 2;
    }
    return ink;
}

bool sameRow(const QRect &a, const QRect &b) {
    return a.top() < b.bottom() + 1 && b.top() < a.bottom() + 1;
}

// The controls a user sees in the window's client area: its direct children
// (for the main window, its central widget's), within the visible height.
QList<QWidget *> visibleControls(QWidget *client) {
    QList<QWidget *> controls;
    for (QWidget *child : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisibleTo(client))
            continue;
        if (child->y() >= client->height())
            continue; // cut off, as in compact mode
        if (qobject_cast<ControlGroup *>(child))
            controls << child->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        else
            controls << child;
    }
    return controls;
}

struct Fit {
    Ink ink;
    int limit = 0;     // the next control's left edge on the row, or the window's width
    QString limitName; // that control, or "window"
    bool ok() const {
        // A push button draws from edge to edge: the button itself, grown or
        // not, must end before the next control too.
        const bool pushButton = qobject_cast<QPushButton *>(ink.control);
        return ink.fits && ink.end() <= limit &&
               (!pushButton || placeIn(ink.control).right() < limit);
    }
};

// Every caption in the client area against the next control on its row and
// the window's right edge.
std::vector<Fit> captionFits(QWidget *client) {
    std::vector<Fit> fits;
    const QList<QWidget *> controls = visibleControls(client);
    for (QWidget *control : controls) {
        if (!hasCaption(control) || captionOf(control).isEmpty())
            continue;
        Fit fit;
        fit.ink = inkOf(control);
        fit.limit = client->width();
        fit.limitName = QStringLiteral("window");
        for (QWidget *other : controls) {
            if (other == control || placeIn(other).x() <= placeIn(control).x())
                continue;
            if (!sameRow(placeIn(control), placeIn(other)))
                continue;
            // A label shows nothing but its caption; every other control
            // draws from its left edge (frame, bevel, indicator).
            const int left =
                qobject_cast<QLabel *>(other) ? inkOf(other).start : placeIn(other).x();
            if (left < fit.limit) {
                fit.limit = left;
                fit.limitName = other->objectName();
            }
        }
        fits.push_back(fit);
    }
    return fits;
}

std::string fitTable(const QString &window, const std::vector<Fit> &fits) {
    std::ostringstream out;
    out << window.toStdString() << ": control, caption, ink start + width = end, limit\n";
    for (const Fit &fit : fits) {
        out << (fit.ok() ? "   " : "!! ") << fit.ink.control->objectName().toStdString() << " \""
            << fit.ink.text.toStdString() << "\" " << fit.ink.start << " + " << fit.ink.advance
            << " = " << fit.ink.end() << ", " << fit.limitName.toStdString() << " at " << fit.limit;
        if (!fit.ink.fits)
            out << " (the button has room for " << fit.ink.room << ")";
        out << " [" << QFontInfo(fit.ink.control->font()).family().toStdString() << "]\n";
    }
    return out.str();
}

void expectAllFit(const QString &window, QWidget *client) {
    const std::vector<Fit> fits = captionFits(client);
    ASSERT_FALSE(fits.empty()) << window.toStdString();
    const bool allFit =
        std::all_of(fits.begin(), fits.end(), [](const Fit &fit) { return fit.ok(); });
    EXPECT_TRUE(allFit) << fitTable(window, fits);
    if (qEnvironmentVariableIsSet("SOLVANO_CAPTION_TABLE")) // the widths, for a report
        std::cout << fitTable(window, fits);
    for (const Fit &fit : fits) {
        const QString family = QFontInfo(fit.ink.control->font()).family();
        EXPECT_TRUE(isMappedFont(family))
            << window.toStdString() << "." << fit.ink.control->objectName().toStdString()
            << " renders in " << family.toStdString();
    }
}

// A combo box's field shows a text from its left edge on, inside Qt's
// margin of 2 pixels on either side (QLineEdit's horizontal margin) and the
// field's text margins; a wider text scrolls and loses its start.
struct EditFit {
    int advance = 0;
    int room = 0;
    bool ok() const { return advance <= room; }
};

EditFit editFitOf(QComboBox *combo, const QString &text) {
    constexpr int kLineEditMargin = 2;
    const QLineEdit *edit = combo->lineEdit();
    const QMargins margins = edit->textMargins();
    EditFit fit;
    fit.advance = QFontMetrics(edit->font()).horizontalAdvance(text);
    fit.room =
        edit->contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditMargin;
    return fit;
}

struct LanguageCase {
    const char *name;
    int code; // 407 selects no language: the design-time captions stay
};

void PrintTo(const LanguageCase &language, std::ostream *out) {
    *out << language.name << " (" << language.code << ')';
}

const LanguageCase kLanguages[] = {
    {"DesignTime", 407}, {"Italian", 410}, {"English", 1}, {"French", 2}, {"Spanish", 3},
};

class CaptionFit : public FormsTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // A saved configuration in the language, so the windows start in it as
    // after a restart.
    void startInLanguage() {
        store(QStringLiteral("Valuta1"), QStringLiteral("Italian Liras"));
        store(QStringLiteral("Valuta2"), QStringLiteral("Euro"));
        store(QStringLiteral("Fattore"), QStringLiteral("1936,270000"));
        store(QStringLiteral("Locale"), QString::number(GetParam().code));
        start();
    }
};

// The main window, the configuration, rates and help windows, then the main
// window in compact mode.
TEST_P(CaptionFit, EveryCaptionEndsBeforeTheNextControlAndInsideTheWindow) {
    startInLanguage();
    mainWindow->configureAction->trigger();
    processEvents();
    configWindow->advancedButton->click();
    processEvents();
    mainWindow->helpAction->trigger();
    processEvents();
    ASSERT_TRUE(configWindow->isVisible() && helpWindow->isVisible() && ratesWindow->isVisible());

    expectAllFit(QStringLiteral("Form1"), mainWindow->centralWidget());
    expectAllFit(QStringLiteral("Form2"), configWindow);
    expectAllFit(QStringLiteral("Form3"), helpWindow);
    expectAllFit(QStringLiteral("Form4"), ratesWindow);
    // The rates over time, at their first size: a window of layouts, whose
    // captions must still not meet the next control.
    solvano::ui::OverTimeWindow *overTime = openOverTime();
    ASSERT_TRUE(overTime && overTime->isVisible());
    expectAllFit(QStringLiteral("OverTime"), overTime);
    overTime->close();

    // The menu bar shows its four commands whole, none pushed into an
    // overflow menu.
    QMenuBar *bar = mainWindow->menuBar();
    for (QAction *command : {mainWindow->configureAction, mainWindow->overTimeAction,
                             mainWindow->helpAction, mainWindow->quitAction}) {
        const QRect place = bar->actionGeometry(command);
        EXPECT_TRUE(!place.isEmpty() && bar->rect().contains(place))
            << command->text().toStdString() << " at " << place.x() << " + " << place.width();
    }

    mainWindow->compactModeAction->trigger();
    processEvents();
    ASSERT_EQ(mainWindow->centralWidget()->size(), QSize(240, 45));
    expectAllFit(QStringLiteral("Form1 (compact)"), mainWindow->centralWidget());
}

// Switching languages in one run keeps the pair names of the rates window
// that the new language leaves alone, so those meet the others' captions.
TEST_P(CaptionFit, CaptionsFitAfterSwitchingFromEveryOtherLanguage) {
    startInLanguage();
    for (const LanguageCase &other : kLanguages) {
        model->setLanguageCode(other.code);
        windows->applyLanguage();
        model->setLanguageCode(GetParam().code);
        windows->applyLanguage();
        SCOPED_TRACE(std::string("after ") + other.name);
        expectAllFit(QStringLiteral("Form1"), mainWindow->centralWidget());
        expectAllFit(QStringLiteral("Form2"), configWindow);
        expectAllFit(QStringLiteral("Form4"), ratesWindow);
    }
}

// Every currency name, as the main window's pair and in the configuration's
// combo boxes: in the main window it ends before the amount fields; in a
// combo box's field it is shown whole, not scrolled.
TEST_P(CaptionFit, EveryCurrencyNameFitsWhereThePairIsShown) {
    startInLanguage();
    mainWindow->configureAction->trigger();
    processEvents();
    ASSERT_TRUE(configWindow->isVisible());
    std::ostringstream tooWide;
    for (const QString &name : solvano::currencyNames()) {
        solvano::ui::setCaption(mainWindow->primaryLabel, name);
        solvano::ui::setCaption(mainWindow->secondaryLabel, name);
        expectAllFit(QStringLiteral("Form1 with ") + name, mainWindow->centralWidget());
        for (QComboBox *combo : {configWindow->primaryCombo, configWindow->secondaryCombo}) {
            const EditFit fit = editFitOf(combo, name);
            if (!fit.ok())
                tooWide << combo->objectName().toStdString() << " \"" << name.toStdString() << "\" "
                        << fit.advance << " > " << fit.room << "\n";
        }
    }
    EXPECT_EQ(tooWide.str(), "") << "name, width > room in the field";
}

// "Advanzadas..." needs 78 px of the Advanced button's design 73: the button
// grows to the right for it, into the free space before Cancel, and back.
TEST_P(CaptionFit, OnlyTheAdvancedButtonGrowsAndOnlyForItsSpanishCaption) {
    startInLanguage();
    const bool spanish = GetParam().code == 3;
    EXPECT_EQ(configWindow->advancedButton->geometry(), QRect(8, 176, spanish ? 78 : 73, 25));
    EXPECT_LT(configWindow->advancedButton->geometry().right(), configWindow->cancelButton->x());
    EXPECT_EQ(configWindow->cancelButton->geometry(), QRect(112, 176, 73, 25));
    EXPECT_EQ(configWindow->nextButton->geometry(), QRect(192, 176, 73, 25));
    EXPECT_EQ(ratesWindow->nextButton->geometry(), QRect(320, 176, 73, 25));
    model->setLanguageCode(spanish ? 410 : 3);
    windows->applyLanguage();
    EXPECT_EQ(configWindow->advancedButton->width(), spanish ? 73 : 78);
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFit, ::testing::ValuesIn(kLanguages),
                         [](const auto &info) { return std::string(info.param.name); });

class DesignFonts : public FormsTest {};
class ScaledScreen : public FormsTest {};

// The design families resolve to the mapped font, so the widths below cannot
// pass by accident in another font; the point sizes are the design's.
TEST_F(DesignFonts, ResolveToTheMappedFontAtTheirPointSizes) {
    ASSERT_FALSE(designFontStandIns().isEmpty());
    EXPECT_EQ(designFontStandIns().first(), "Liberation Sans");
    struct Case {
        const char *family;
        int points;
        bool bold;
    };
    const Case cases[] = {
        {"MS Sans Serif", 8, false}, {"MS Sans Serif", 10, true}, {"MS Sans Serif", 12, false},
        {"Arial", 8, true},          {"Arial", 12, true},
    };
    for (const Case &c : cases) {
        const QFontInfo info(solvano::ui::designFont(c.family, c.points, c.bold));
        SCOPED_TRACE(c.family);
        EXPECT_TRUE(isMappedFont(info.family())) << "resolves to " << info.family().toStdString();
        EXPECT_EQ(info.bold(), c.bold);
        EXPECT_EQ(info.pointSize(), c.points);
    }
    EXPECT_EQ(QFontInfo(mainWindow->factorCaption->font()).pointSize(), 8);
    EXPECT_EQ(QFontInfo(configWindow->headingLabel->font()).pointSize(), 12);
    EXPECT_EQ(QFontInfo(ratesWindow->headingLabel->font()).pointSize(), 10);
    EXPECT_EQ(QFontInfo(helpWindow->titleLabel->font()).pointSize(), 12);
}

// The captions of the design's layout tables, whose widths the designer drew
// for them, render no wider than that width plus 10 %.
TEST_F(DesignFonts, DesignTimeCaptionsKeepTheirDesignWidths) {
    struct Row {
        const char *window;
        const char *control;
        int designWidth;
    };
    const Row rows[] = {
        {"Form1", "Label1", 49},        {"Form1", "Label2", 53},
        {"Form1", "Label3", 22},        {"Form1", "Label4", 69},
        {"Form1", "Label5", 39},        {"Form2", "Label1", 107},
        {"Form2", "Label2", 38},        {"Form2", "Label3", 75},
        {"Form2", "Label4", 94},        {"Form2", "Label5", 164},
        {"Form2", "RadioButton1", 89},  {"Form2", "RadioButton2", 73},
        {"Form2", "RadioButton3", 89},  {"Form2", "RadioButton4", 73},
        {"Form2", "Button1", 73},       {"Form2", "Button2", 73},
        {"Form2", "BitBtn1", 73},       {"Form2", "CheckBox1", 57},
        {"Form3", "Label1", 59},        {"Form3", "Label3", 52},
        {"Form3", "Label2", 49},        {"Form4", "Label7", 122},
        {"Form4", "Label1", 58},        {"Form4", "Label2", 62},
        {"Form4", "Label3", 50},        {"Form4", "Label4", 107},
        {"Form4", "Label5", 88},        {"Form4", "Label6", 113},
        {"Form4", "Button1", 33},       {"Form4", "Label8", 104},
        {"Form4", "Label9", 108},       {"Form4", "Label10", 65},
        {"Form4", "RadioButton1", 153}, {"Form4", "Button2", 73},
    };
    auto window = [](const char *name) {
        const QList<QWidget *> forms{mainWindow, configWindow, helpWindow, ratesWindow};
        const auto found = std::find_if(forms.begin(), forms.end(), [name](QWidget *form) {
            return form->objectName() == QLatin1String(name);
        });
        return found == forms.end() ? nullptr : *found;
    };
    std::ostringstream table;
    table << "window.control, caption: design width, rendered width (limit)\n";
    bool allFit = true;
    for (const Row &row : rows) {
        QWidget *form = window(row.window);
        ASSERT_NE(form, nullptr) << row.window;
        auto *control = form->findChild<QWidget *>(QLatin1String(row.control));
        ASSERT_NE(control, nullptr) << row.window << "." << row.control;
        const Ink ink = inkOf(control);
        // What the caption takes of the control's width: from its left edge
        // to the end of the ink; for a push button, the caption and the
        // button's margins on both sides.
        const int rendered = qobject_cast<QPushButton *>(control)
                                 ? ink.advance + (control->width() - ink.room)
                                 : ink.end() - placeIn(control).x();
        const int limit = row.designWidth + row.designWidth / 10;
        const bool fits = rendered <= limit;
        allFit = allFit && fits;
        table << (fits ? "   " : "!! ") << row.window << "." << row.control << " \""
              << ink.text.toStdString() << "\": " << row.designWidth << ", " << rendered << " ("
              << limit << ")\n";
    }
    EXPECT_TRUE(allFit) << table.str();
    if (qEnvironmentVariableIsSet("SOLVANO_CAPTION_TABLE"))
        std::cout << table.str();
}

// The screen resolution text is the screen's size in the unit of the
// windows' positions: logical pixels, whatever the scale factor. ctest
// gives every run a screen of 800 x 600 logical pixels.
TEST(ScaledScreenResolution, IsTheScreensLogicalSize) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize logical = screen->geometry().size();
    EXPECT_EQ(solvano::ui::primaryScreenResolution(),
              QStringLiteral("%1,%2").arg(logical.width()).arg(logical.height()));
    const QByteArray expected = qgetenv("SOLVANO_TEST_SCREEN");
    if (!expected.isEmpty()) {
        EXPECT_EQ(solvano::ui::primaryScreenResolution(), QString::fromLatin1(expected))
            << "device pixel ratio " << screen->devicePixelRatio();
    }
}

// Compact mode parks the window by the logical resolution, at the table's
// logical position: at any scale factor the same place relative to the
// screen.
TEST_F(ScaledScreen, CompactModeKeepsItsPlaceOnTheScreen) {
    solvano::SystemValues system = solvano::systemValues();
    system.resolution = solvano::ui::primaryScreenResolution();
    setSystemValues(system);
    start();
    if (solvano::systemValues().resolution != QLatin1String("800,600"))
        GTEST_SKIP() << "screen " << solvano::systemValues().resolution.toStdString();
    mainWindow->compactModeAction->trigger();
    processEvents();
    EXPECT_EQ(outerGeometry(mainWindow).topLeft(), QPoint(555, 480));
    const QScreen *screen = QGuiApplication::primaryScreen();
    EXPECT_TRUE(screen->geometry().contains(outerGeometry(mainWindow)))
        << "window " << outerGeometry(mainWindow).x() << "," << outerGeometry(mainWindow).y() << " "
        << outerGeometry(mainWindow).width() << "x" << outerGeometry(mainWindow).height();
}

} // namespace
