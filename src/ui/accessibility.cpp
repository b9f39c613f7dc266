// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility.h"

#include "ui/accessiblewindows.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace solvano::ui {

// A label's buddy is named by the label's current text, so the name follows
// every caption change (language). A buddy label would turn an '&' in its
// caption into a shortcut, so the currency labels, whose texts the user
// types, name their fields through setCaption instead.
void nameFieldsByTheirLabels() {
    nameFieldBy(Form1->Label2, Form1->Edit1);
    nameFieldBy(Form1->Label3, Form1->Edit2);

    Form2->Label3->setBuddy(Form2->ComboBox1);
    Form2->Label4->setBuddy(Form2->ComboBox2);

    QLabel *const rateLabels[] = {Form4->Label1, Form4->Label2, Form4->Label3,
                                  Form4->Label4, Form4->Label5, Form4->Label6};
    for (int index = 0; index < 6; ++index)
        rateLabels[index]->setBuddy(Form4->rateField(index));
    Form4->Label8->setBuddy(Form4->Edit7);

    // The captions of these labels come from the language table and hold no
    // '&'. The check box keeps its own name ("Yes") and is read with its
    // question; the language buttons are read as a group under theirs.
    Form2->Label5->setBuddy(Form2->CheckBox1);
    Form2->Label2->setBuddy(Form2->RadioButton1->parentWidget());
    Form4->Label9->setBuddy(Form4->Label10);
    Form1->Label4->setBuddy(Form1->Label5);
}

// The window title is "Solvano" for all three secondary windows; their
// headings say which window it is and follow the language.
void nameWindowsByTheirHeadings() {
    installWindowAccessibility();
    nameFieldBy(Form2->Label1, Form2);
    nameFieldBy(Form4->Label7, Form4);
    // "Solvano version 1.7", as the help window shows it.
    Form3->setAccessibleName(Form3->Label1->text() + QLatin1Char(' ') + Form3->Label3->text());
}

} // namespace solvano::ui
