// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/helpwindow.h"

#include "ui/controls.h"
#include "ui/secondarywindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

namespace solvano::ui {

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

HelpWindow::HelpWindow() : SecondaryWindow(QRect(263, 158, 347, 255)) {
    setObjectName(QStringLiteral("Form3"));

    titleLabel = place<QLabel>(this, "Label1", {152, 8, 59, 19});
    titleLabel->setFont(designFont("Arial", 12, true));
    setCaption(titleLabel, QStringLiteral("Solvano"));

    helpText = place<QPlainTextEdit>(this, "Memo1", {0, 32, 345, 193});
    helpText->setPlainText(QString::fromUtf8(kHelpText));
    helpText->setReadOnly(true);
    helpText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    helpText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = helpText->palette();
    palette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    helpText->setPalette(palette);

    versionLabel = place<QLabel>(this, "Label3", {8, 232, 52, 13});
    setCaption(versionLabel, QStringLiteral("version " SOLVANO_VERSION));
    brandLabel = place<QLabel>(this, "Label2", {288, 232, 49, 14});
    brandLabel->setFont(designFont("Arial", 8, true));
    setCaption(brandLabel, QStringLiteral("Marbelin"));

    // "Solvano version 1.7", as the window shows it: the title bar says only
    // "Solvano", as the other secondary windows' do.
    setAccessibleName(titleLabel->text() + QLatin1Char(' ') + versionLabel->text());
}

} // namespace solvano::ui
