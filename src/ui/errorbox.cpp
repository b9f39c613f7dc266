// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/errorbox.h"

#include "core/currencies/boundedtext.h"

#include <QApplication>
#include <QMessageBox>

namespace solvano::ui {
namespace {

// A message box lays its text out in lines no wider than a normal box,
// breaking them at spaces; only a run of characters without one makes it
// wider. The program's own sentences are words, so they show whole, in any
// language; text quoted from outside (a document, a file, a server) may be
// one endless run, which is cut to a normal box's width, and a message that
// quotes a whole document is cut to what a normal box holds.
constexpr qsizetype kLongestRun = 160;
constexpr qsizetype kMostLines = 12;
constexpr qsizetype kMostCharacters = kMostLines * kLongestRun;

QString boundedLine(const QString &line) {
    QString result;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && !line[i].isSpace())
            continue;
        result += boundedText(QStringView(line).sliced(runStart, i - runStart), kLongestRun);
        if (i < line.size())
            result += line[i];
        runStart = i + 1;
    }
    return result;
}

QString boundedMessage(const QString &message) {
    // What lies beyond the last character shown is never looked at.
    QStringList lines = QStringView(message)
                            .first(qMin(message.size(), kMostCharacters + 1))
                            .toString()
                            .split(QLatin1Char('\n'));
    if (lines.size() > kMostLines) {
        lines.resize(kMostLines);
        lines.last() = QString(QChar(0x2026));
    }
    for (QString &line : lines)
        line = boundedLine(line);
    return boundedText(lines.join(QLatin1Char('\n')), kMostCharacters);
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
