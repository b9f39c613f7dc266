// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/overtimewindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString accessibleName(QObject *object) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// A menu item has an accessible interface only as a child of its menu.
QString menuItemName(QWidget *menu, QAction *item) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(menu);
    for (int index = 0; accessible && index < accessible->childCount(); ++index) {
        if (accessible->child(index)->object() == item)
            return accessible->child(index)->text(QAccessible::Name);
    }
    return QStringLiteral("<not in the menu>");
}

// The text of the label a screen reader announces with the control.
QString labelledBy(QWidget *control) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible)
        return QStringLiteral("<no interface>");
    const auto labels = accessible->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

QAccessible::Role roleOf(QObject *object) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

using AccessibilityTest = FormsTest;

TEST_F(AccessibilityTest, EveryFieldIsLabelledByTheLabelBesideIt) {
    struct Case {
        const char *field;
        QWidget *control;
        QLabel *label;
        bool labelRelation = true; // the currency labels only give a name
    };
    const Case cases[] = {
        {"amount", mainWindow->amountEdit, mainWindow->primaryLabel, false},
        {"result", mainWindow->resultEdit, mainWindow->secondaryLabel, false},
        {"primary currency", configWindow->primaryCombo, configWindow->primaryCaption},
        {"secondary currency", configWindow->secondaryCombo, configWindow->secondaryCaption},
        {"dollar rate", ratesWindow->rateEdits[0], ratesWindow->rateLabels[0]},
        {"pound rate", ratesWindow->rateEdits[1], ratesWindow->rateLabels[1]},
        {"yen rate", ratesWindow->rateEdits[2], ratesWindow->rateLabels[2]},
        {"peso rate", ratesWindow->rateEdits[3], ratesWindow->rateLabels[3]},
        {"franc rate", ratesWindow->rateEdits[4], ratesWindow->rateLabels[4]},
        {"crown rate", ratesWindow->rateEdits[5], ratesWindow->rateLabels[5]},
        {"update address", ratesWindow->addressEdit, ratesWindow->addressCaption},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_FALSE(c.label->text().isEmpty());
        if (c.labelRelation) {
            EXPECT_EQ(labelledBy(c.control), c.label->text());
        }
        // On Linux Qt names a combo box by its current item and leaves the
        // label to the relation above; an edit field carries the label as
        // its name.
        if (qobject_cast<QLineEdit *>(c.control)) {
            EXPECT_EQ(accessibleName(c.control), c.label->text());
        }
    }
}

TEST_F(AccessibilityTest, AmountAndResultNamesFollowTheCurrencies) {
    start();
    solvano::ui::setCaption(mainWindow->primaryLabel, QStringLiteral("USA Dollars"));
    solvano::ui::setCaption(mainWindow->secondaryLabel, QStringLiteral("Japanese YEN"));

    EXPECT_EQ(accessibleName(mainWindow->amountEdit), QStringLiteral("USA Dollars"));
    EXPECT_EQ(accessibleName(mainWindow->resultEdit), QStringLiteral("Japanese YEN"));

    // A typed currency name keeps its '&' on screen and in its field's name.
    solvano::ui::setCaption(mainWindow->primaryLabel, QStringLiteral("R&D"));
    EXPECT_EQ(mainWindow->primaryLabel->buddy(), nullptr);
    EXPECT_EQ(accessibleName(mainWindow->amountEdit), QStringLiteral("R&D"));
}

TEST_F(AccessibilityTest, ButtonsAndMenuItemsAreNamedWithoutTheMnemonicMarker) {
    EXPECT_EQ(accessibleName(configWindow->nextButton), QStringLiteral("Avanti  >"));

    struct Case {
        QWidget *menu;
        QAction *item;
        QString caption;
        QString name;
    };
    const Case cases[] = {
        {mainWindow->menuBar(), mainWindow->configureAction, QStringLiteral("&Configuration"),
         QStringLiteral("Configuration")},
        {mainWindow->popupMenu, mainWindow->stayOnTopAction, QStringLiteral("&Stay On Top"),
         QStringLiteral("Stay On Top")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        ASSERT_EQ(solvano::ui::captionOf(c.item), c.caption);
        EXPECT_EQ(menuItemName(c.menu, c.item), c.name);
    }
}

// What a screen reader hears of each window, in the four languages, one
// after the other in one run: the names follow every change of language.
TEST_F(AccessibilityTest, WindowsAndTheirRelationsInEveryLanguage) {
    struct Language {
        const char *name;
        int code;
        const char *configuration, *rates;    // the windows' names
        const char *notation, *yes;           // the check box's label and name
        const char *languageGroup;            // the group's name and label
        const char *lastUpdate, *factorLabel; // the date's and the factor's labels
    };
    const Language languages[] = {
        {"Italian", 410, "Configurazione", "Tassi di Cambio", "Separatore decimali con il punto ?",
         "Si", "Lingua", "Ultimo aggiornamento:", "Fattore di cambio"},
        {"English", 1, "Configuration", "Exchange Rates", "Decimal notation with a dot ?", "Yes",
         "Language", "Last update:", "Exchange Rates"},
        {"French", 2, "Configuraçion", "Facteur de change", "Separateur decimal avec un point ?",
         "Oui", "Langue", "Derniere mise a jour:", "Facteur de change"},
        {"Spanish", 3, "Configuraciòn", "Valores de Cambio", "Separador decimal con un punto ?",
         "Si", "Lengua", "Ultima actualización:", "Valores de cambio"},
    };
    start();
    QWidget *languageGroup = configWindow->italianButton->parentWidget();
    for (const Language &language : languages) {
        SCOPED_TRACE(language.name);
        model->setLanguageCode(language.code);
        windows->applyLanguage();

        struct Window {
            QWidget *window;
            QString name;
        };
        const Window windows[] = {
            {mainWindow, QStringLiteral("Solvano  (International Edition)")},
            {configWindow, QString::fromUtf8(language.configuration)},
            {helpWindow, QStringLiteral("Solvano version " SOLVANO_VERSION)},
            {ratesWindow, QString::fromUtf8(language.rates)},
        };
        for (const Window &w : windows) {
            SCOPED_TRACE(w.window->objectName().toStdString());
            EXPECT_EQ(roleOf(w.window), QAccessible::Window);
            EXPECT_EQ(accessibleName(w.window), w.name);
        }
        // The title bars keep the design's captions.
        for (QWidget *window :
             {static_cast<QWidget *>(configWindow), static_cast<QWidget *>(helpWindow),
              static_cast<QWidget *>(ratesWindow)})
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Solvano"));

        EXPECT_EQ(accessibleName(configWindow->dotNotationBox), QString::fromUtf8(language.yes));
        EXPECT_EQ(labelledBy(configWindow->dotNotationBox), QString::fromUtf8(language.notation));
        EXPECT_EQ(roleOf(languageGroup), QAccessible::Grouping);
        EXPECT_EQ(accessibleName(languageGroup), QString::fromUtf8(language.languageGroup));
        EXPECT_EQ(labelledBy(languageGroup), QString::fromUtf8(language.languageGroup));
        EXPECT_EQ(labelledBy(ratesWindow->rateDateLabel), QString::fromUtf8(language.lastUpdate));
        EXPECT_EQ(labelledBy(mainWindow->factorLabel), QString::fromUtf8(language.factorLabel));
    }
}

// The four language buttons are the group's children, so a screen reader
// reads them inside it, and the group itself is one child of the window.
TEST_F(AccessibilityTest, LanguageButtonsAreReadInsideTheirGroup) {
    QWidget *group = configWindow->italianButton->parentWidget();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(group);
    ASSERT_NE(accessible, nullptr);
    QList<QObject *> children;
    for (int index = 0; index < accessible->childCount(); ++index)
        children << accessible->child(index)->object();
    EXPECT_EQ(children,
              (QList<QObject *>{configWindow->italianButton, configWindow->englishButton,
                                configWindow->frenchButton, configWindow->spanishButton}));
    EXPECT_EQ(accessible->parent()->object(), configWindow);
}

// The group must not move a pixel: the buttons keep their design positions
// in the window, and the window looks the same as with the buttons placed
// directly in it.
TEST_F(AccessibilityTest, LanguageGroupChangesNoPixel) {
    struct Case {
        QRadioButton *button;
        QRect design;
    };
    const Case cases[] = {
        {configWindow->italianButton, {120, 32, 89, 17}},
        {configWindow->englishButton, {200, 32, 73, 17}},
        {configWindow->frenchButton, {120, 56, 89, 17}},
        {configWindow->spanishButton, {200, 56, 73, 17}},
    };
    start();
    mainWindow->configureAction->trigger();
    processEvents();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(QRect(c.button->mapTo(configWindow, QPoint(0, 0)), c.button->size()), c.design);
    }
    // Outside the group, so that hiding the group below moves no focus.
    configWindow->cancelButton->setFocus();
    const QImage grouped = configWindow->grab().toImage();

    QWidget *group = configWindow->italianButton->parentWidget();
    for (const Case &c : cases) {
        c.button->setParent(configWindow);
        c.button->setGeometry(c.design);
        c.button->show();
    }
    group->hide();
    processEvents();
    EXPECT_EQ(configWindow->grab().toImage(), grouped);
}

} // namespace

namespace {

// What a screen reader meets in the rates over time, in each language: the
// window by its name, each field by its label, the chart by its name with
// the summary line as its description; Tab visits them in order.
TEST_F(AccessibilityTest, TheRatesOverTimeAreReadInEveryLanguage) {
    struct Language {
        int code;
        const char *window, *from, *day, *range, *chart;
    };
    const Language languages[] = {
        {410, "Tassi nel tempo", "Da:", "Giorno:", "Periodo:", "Grafico: Italian Liras per Euro"},
        {1, "Rates over time", "From:", "Day:", "Range:", "Chart: Italian Liras per Euro"},
        {2, "Historique des taux",
         "De :", "Jour :", "Période :", "Graphique : Italian Liras pour Euro"},
        {3, "Historial de tipos", "De:", "Fecha:", "Periodo:", "Gráfico: Italian Liras por Euro"},
    };
    start();
    solvano::ui::OverTimeWindow *window = openOverTime();
    ASSERT_NE(window, nullptr);
    for (const Language &language : languages) {
        SCOPED_TRACE(language.code);
        model->setLanguageCode(language.code);
        windows->applyLanguage();
        EXPECT_EQ(roleOf(window), QAccessible::Window);
        EXPECT_EQ(accessibleName(window), QString::fromUtf8(language.window));
        EXPECT_EQ(labelledBy(window->fromCombo), QString::fromUtf8(language.from));
        EXPECT_EQ(labelledBy(window->dayEdit), QString::fromUtf8(language.day));
        EXPECT_EQ(labelledBy(window->rangeCombo), QString::fromUtf8(language.range));
        EXPECT_EQ(accessibleName(window->chart->widget()), QString::fromUtf8(language.chart));
        QAccessibleInterface *chart =
            QAccessible::queryAccessibleInterface(window->chart->widget());
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->text(QAccessible::Description), window->summaryLabel->text());
        EXPECT_FALSE(accessibleName(window->summaryLabel).isEmpty());
        EXPECT_EQ(accessibleName(window->summaryLabel), window->summaryLabel->text());
    }
    for (QWidget *field :
         {static_cast<QWidget *>(window->amountEdit), static_cast<QWidget *>(window->resultEdit)})
        EXPECT_FALSE(labelledBy(field).isEmpty());

    const QList<QWidget *> order{window->fromCombo,      window->toCombo,    window->amountEdit,
                                 window->dayEdit,        window->resultEdit, window->rateLine,
                                 window->rangeCombo,     window->copyButton, window->saveButton,
                                 window->chart->widget()};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QWidget *next = order[i]->nextInFocusChain();
        // A combo box's own line edit comes right after it.
        while (next && next->focusProxy() == order[i])
            next = next->nextInFocusChain();
        while (next && (next->focusPolicy() == Qt::NoFocus || next->parentWidget() == order[i]))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString() << " then "
                                      << (next ? next->objectName().toStdString() : "nothing");
    }
}

} // namespace
