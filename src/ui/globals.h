// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TForm1;
class TForm2;
class TForm3;
class TForm4;

// The four windows exist for the whole run; handlers reach each other's
// windows through these.
extern TForm1 *Form1;
extern TForm2 *Form2;
extern TForm3 *Form3;
extern TForm4 *Form4;

namespace solvano {

// Program-wide state that lives in no control.
extern int languageCode;         // 410, 1, 2, 3 (or a raw system locale number)
extern QString screenResolution; // "width,height", read by the settings load

// Creates Form1..Form4 in that order; destroyForms deletes them.
void createForms();
void destroyForms();

} // namespace solvano
