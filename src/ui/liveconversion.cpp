// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currency.h"
#include "core/leadingtext.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/regional.h"
#include "ui/controls.h"
#include "ui/form1.h"

#include <QLabel>
#include <QLineEdit>

using namespace solvano;

namespace {

// The retry reads numbers written with a decimal dot: commas among the first
// 15 characters become dots, later ones stay.
QString commasToDots(const QString &text) {
    return replaceInLeading(text, 15, QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

// Runs on every change of the amount: divide by the factor, show two
// decimals. The only handler that recovers from its own failures.
void TForm1::Edit1Change() {
    const QString amountText = Edit1->text();
    if (amountText.isEmpty()) {
        Edit2->setText(QString());
        return;
    }
    const QChar separator = regionalSettings().decimalSeparator;
    try {
        Edit2->setText(convertedAmount(amountText, Label5->text(), separator));
        return;
    } catch (const Error &) {
    }

    // The dotted factor replaces the shown one only when this system can read
    // it; otherwise one stray keystroke would leave a factor no later
    // conversion can use.
    const QString factorCopy = commasToDots(Label5->text());
    if (convertsToFloat(factorCopy, separator))
        ui::setCaption(Label5, factorCopy);
    try {
        Edit2->setText(convertedAmount(commasToDots(amountText), Label5->text(), separator));
    } catch (const Error &) {
        Edit2->setText(QStringLiteral("...."));
    }
}
