// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form3.h"

#include "ui/controls.h"
#include "ui/secondarywindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

using namespace solvano::ui;

namespace {

// Blanks at the ends of lines, and "toconvert", are part of the text. The
// build names the contact address, as it does the version.
const char *const kHelpText = "\n"
                              "Per selezionare le valute da convertire e la lingua nei menù, vai \n"
                              "su Configura.\n"
                              "\n"
                              "To select the currencies you want toconvert and the language, \n"
                              "go on Configure\n"
                              "\n"
                              "Pour selectioner les monnais qui tu veux converti et la langue, \n"
                              "tu dois aller on Configurer\n"
                              "\n"
                              "Solvano è software libero: GNU GPL, versione 3 o successiva, \n"
                              "senza alcuna garanzia. Per informazioni e aggiornamenti \n"
                              "scrivi a " SOLVANO_CONTACT;

} // namespace

// Sets up the whole window once, with the title above the text and the version and name below it.
// The text area ends at 32 + 193 = 225, which leaves 7 pixels before the bottom labels at 232. No
// signals are connected, as nothing here changes after construction.
TForm3::TForm3() : SecondaryWindow(QRect(263, 158, 347, 255)) {
    setObjectName(QStringLiteral("Form3"));

    Label1 = place<QLabel>(this, "Label1", {152, 8, 59, 19});
    Label1->setFont(designFont("Arial", 12, true));
    setCaption(Label1, QStringLiteral("Solvano"));

    Memo1 = place<QPlainTextEdit>(this, "Memo1", {0, 32, 345, 193});
    // The text holds accented letters such as those in "menù" and "è", so its bytes have to be
    // decoded as UTF-8.
    Memo1->setPlainText(QString::fromUtf8(kHelpText));
    Memo1->setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own and would overwrite
    // these. Keyboard selection lets the text be selected and copied without a mouse.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = Memo1->palette();
    // Base is the role that fills a text area's background. Taking the menu's window color for it
    // sets the read-only text apart from an input field.
    palette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    Memo1->setPalette(palette);

    Label3 = place<QLabel>(this, "Label3", {8, 232, 52, 13});
    // The two literals are joined at compile time, so SOLVANO_VERSION has to be a string literal
    // itself.
    setCaption(Label3, QStringLiteral("version " SOLVANO_VERSION));
    Label2 = place<QLabel>(this, "Label2", {288, 232, 49, 14});
    Label2->setFont(designFont("Arial", 8, true));
    setCaption(Label2, QStringLiteral("Marbelin"));
}
