// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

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

using AccessibilityTest = FormsTest;

TEST_F(AccessibilityTest, EveryFieldIsLabelledByTheLabelBesideIt) {
    struct Case {
        const char *field;
        QWidget *control;
        QLabel *label;
        bool labelRelation = true; // the currency labels only give a name
    };
    const Case cases[] = {
        {"amount", Form1->Edit1, Form1->Label2, false},
        {"result", Form1->Edit2, Form1->Label3, false},
        {"primary currency", Form2->ComboBox1, Form2->Label3},
        {"secondary currency", Form2->ComboBox2, Form2->Label4},
        {"dollar rate", Form4->Edit1, Form4->Label1},
        {"pound rate", Form4->Edit2, Form4->Label2},
        {"yen rate", Form4->Edit3, Form4->Label3},
        {"peso rate", Form4->Edit4, Form4->Label4},
        {"franc rate", Form4->Edit5, Form4->Label5},
        {"crown rate", Form4->Edit6, Form4->Label6},
        {"update address", Form4->Edit7, Form4->Label8},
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
    solvano::ui::setCaption(Form1->Label2, QStringLiteral("USA Dollars"));
    solvano::ui::setCaption(Form1->Label3, QStringLiteral("Japanese YEN"));

    EXPECT_EQ(accessibleName(Form1->Edit1), QStringLiteral("USA Dollars"));
    EXPECT_EQ(accessibleName(Form1->Edit2), QStringLiteral("Japanese YEN"));

    // A typed currency name keeps its '&' on screen and in its field's name.
    solvano::ui::setCaption(Form1->Label2, QStringLiteral("R&D"));
    EXPECT_EQ(Form1->Label2->buddy(), nullptr);
    EXPECT_EQ(accessibleName(Form1->Edit1), QStringLiteral("R&D"));
}

TEST_F(AccessibilityTest, ButtonsAndMenuItemsAreNamedWithoutTheMnemonicMarker) {
    EXPECT_EQ(accessibleName(Form2->Button2), QStringLiteral("Avanti  >"));

    struct Case {
        QWidget *menu;
        QAction *item;
        QString caption;
        QString name;
    };
    const Case cases[] = {
        {Form1->menuBar(), Form1->MainMenu, QStringLiteral("&Configuration"),
         QStringLiteral("Configuration")},
        {Form1->PopupMenu1, Form1->AOT, QStringLiteral("&Stay On Top"),
         QStringLiteral("Stay On Top")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        ASSERT_EQ(solvano::ui::captionOf(c.item), c.caption);
        EXPECT_EQ(menuItemName(c.menu, c.item), c.name);
    }
}

} // namespace
