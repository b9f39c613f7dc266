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
// build names the contact address, as it does the version. Below it, one
// paragraph per language on what the design's text predates: the rates over
// time and the command line.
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
                              "scrivi a " SOLVANO_CONTACT "\n"
                              "\n"
                              "Tassi nel tempo (menù o menù a comparsa) converte in un giorno "
                              "qualsiasi e disegna la coppia dal 1999. Da un terminale: solvano "
                              "convert, rates, update e show; solvano --help spiega come.\n"
                              "\n"
                              "Rates over time (menu or popup menu) converts on any day and draws "
                              "the pair since 1999. From a terminal: solvano convert, rates, "
                              "update and show; solvano --help tells how.\n"
                              "\n"
                              "Historique (menu ou menu contextuel) convertit à n'importe quelle "
                              "date et trace la paire depuis 1999. Dans un terminal : solvano "
                              "convert, rates, update et show ; solvano --help explique comment.\n"
                              "\n"
                              "Historial (menú o menú contextual) convierte en cualquier día y "
                              "dibuja el par desde 1999. En un terminal: solvano convert, rates, "
                              "update y show; solvano --help explica cómo.";

} // namespace

// Builds a window of fixed content: a title, a read-only text across the middle, and a version and
// a brand label at the foot. The constructor does all the work; nothing here changes the contents
// later. The accessible name is put together last, because it reads the captions already set on
// the title and version labels.
HelpWindow::HelpWindow() : SecondaryWindow(QRect(263, 158, 347, 255)) {
    // Windows::captionTarget has no branch for this name, so applyLanguage leaves the captions set
    // below as they are.
    setObjectName(QStringLiteral("Form3"));

    titleLabel = place<QLabel>(this, "Label1", {152, 8, 59, 19});
    titleLabel->setFont(designFont("Arial", 12, true));
    setCaption(titleLabel, QStringLiteral("Solvano"));

    helpText = place<QPlainTextEdit>(this, "Memo1", {0, 32, 345, 193});
    // The text holds accented letters as UTF-8, and decoding it as anything else would garble
    // them.
    helpText->setPlainText(QString::fromUtf8(kHelpText));
    helpText->setReadOnly(true);
    // Has to follow setReadOnly, which replaces the interaction flags with its own choice; the
    // other way round, selecting by keyboard would be lost.
    helpText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The last paragraphs of the text have no line breaks of their own, so without wrapping they
    // would run far out of the field.
    helpText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = helpText->palette();
    // Base is the role a text field paints its background with, and the only one changed in the
    // copied palette. The colour is read once, here, so a later change of the application's
    // palette does not reach it.
    palette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    helpText->setPalette(palette);

    versionLabel = place<QLabel>(this, "Label3", {8, 232, 52, 13});
    // The macro must be a string literal, since the compiler joins it to the text before it.
    setCaption(versionLabel, QStringLiteral("version " SOLVANO_VERSION));
    brandLabel = place<QLabel>(this, "Label2", {288, 232, 49, 14});
    brandLabel->setFont(designFont("Arial", 8, true));
    setCaption(brandLabel, QStringLiteral("Marbelin"));

    // "Solvano version 1.7", as the window shows it: the title bar says only
    // "Solvano", as the other secondary windows' do.
    setAccessibleName(titleLabel->text() + QLatin1Char(' ') + versionLabel->text());
}

} // namespace solvano::ui
