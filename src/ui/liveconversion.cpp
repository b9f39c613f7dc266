// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/currency.h"
#include "core/currencies/leadingtext.h"
#include "core/settings/model.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/regional.h"
#include "ui/mainwindow.h"

#include <QLineEdit>

namespace solvano::ui {
namespace {

// The retry reads numbers written with a decimal dot: commas among the first
// 15 characters become dots, later ones stay.
QString commasToDots(const QString &text) {
    return replaceInLeading(text, 15, QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

// Divide by the factor, show two decimals. The only handler that recovers
// from its own failures.
void MainWindow::convertAmount() {
    const QString amountText = amountEdit->text();
    if (amountText.isEmpty()) {
        resultEdit->setText(QString());
        return;
    }
    const QChar separator = regionalSettings().decimalSeparator;
    try {
        resultEdit->setText(convertedAmount(amountText, model_.conversion().factor, separator));
        return;
    } catch (const Error &) {
    }

    // The dotted factor replaces the one in use only when this system can
    // read it; otherwise one stray keystroke would leave a factor no later
    // conversion can use.
    const QString factorCopy = commasToDots(model_.conversion().factor);
    if (convertsToFloat(factorCopy, separator))
        model_.setFactorText(factorCopy);
    try {
        resultEdit->setText(
            convertedAmount(commasToDots(amountText), model_.conversion().factor, separator));
    } catch (const Error &) {
        resultEdit->setText(QStringLiteral("...."));
    }
}

} // namespace solvano::ui
