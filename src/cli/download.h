// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

// A download for the command line, and a progress line on a terminal.
namespace solvano::cli {

// One line, rewritten in place, only while standard output is a terminal.
class Progress {
public:
    Progress();
    ~Progress();
    void show(const QString &text);
    void clear();

private:
    bool terminal_;
    qsizetype shown_ = 0;
};

// Runs Qt's event loop until the document has arrived, showing its bytes as
// they come. Needs a QCoreApplication. Throws the client's HttpError.
QByteArray download(const QString &address);

} // namespace solvano::cli
