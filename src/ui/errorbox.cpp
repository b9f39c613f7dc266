// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/errorbox.h"

#include "core/boundedtext.h"

#include <QApplication>
#include <QMessageBox>

namespace solvano::ui {
namespace {

// A message box grows as wide as its longest unbroken line and as tall as
// its lines: a message that quotes a server or a file is cut to a normal
// box's size first.
constexpr qsizetype kLongestLine = 160;
constexpr qsizetype kMostLines = 12;

QString boundedMessage(const QString &message) {
    QStringList lines = message.split(QLatin1Char('\n'));
    if (lines.size() > kMostLines) {
        lines.resize(kMostLines);
        lines.last() = QString(QChar(0x2026));
    }
    for (QString &line : lines)
        line = boundedText(line, kLongestLine);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

std::unique_ptr<QMessageBox> makeErrorBox(const QString &message, QWidget *parent) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Solvano"),
                                             QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(boundedMessage(message));
    return box;
}

void showErrorBox(const QString &message) {
    makeErrorBox(message, QApplication::activeWindow())->exec();
}

} // namespace solvano::ui
