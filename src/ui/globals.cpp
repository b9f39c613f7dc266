// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/globals.h"

#include "core/language.h"

#include "ui/accessibility.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"

// Owns the four windows and the state that belongs to none of them: createForms builds the
// windows, and destroyForms deletes them in reverse order and puts each variable here back to its
// starting value.
TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm3 *Form3 = nullptr;
TForm4 *Form4 = nullptr;

namespace solvano {

int languageCode = LanguageCode::English;
QString screenResolution;

void createForms() {
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    // Both naming passes wait until all four windows exist.
    ui::nameFieldsByTheirLabels();
    ui::nameWindowsByTheirHeadings();
}

void destroyForms() {
    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    Form4 = nullptr;
    Form3 = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
    languageCode = LanguageCode::English;
    screenResolution.clear();
}

} // namespace solvano
