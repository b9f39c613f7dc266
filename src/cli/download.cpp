// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/download.h"

#include "cli/cliio.h"
#include "core/updates/documentdownload.h"

#include <QCoreApplication>
#include <cstdio>

namespace solvano::cli {

// Downloads a document while redrawing a progress line on the terminal. download() blocks in Qt's
// event loop: a timer redraws the line five times a second, and the completion callback stores the
// outcome and ends the loop.
Progress::Progress() : terminal_(outputIsTerminal()) {}

Progress::~Progress() {
    clear();
}

void Progress::show(const QString &text) {
    if (!terminal_)
        return;
    // A file name, a path or an address may hold anything.
    const QString shown = terminalText(text);
    // Padding to the previous length covers what was there: after 30 characters, a text of 20 gets
    // 10 spaces.
    const QByteArray line = '\r' + shown.leftJustified(shown_).toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
    shown_ = shown.size();
}

void Progress::clear() {
    if (!terminal_ || shown_ == 0)
        return;
    const QByteArray blank = '\r' + QByteArray(shown_, ' ') + '\r';
    std::fwrite(blank.constData(), 1, std::size_t(blank.size()), stdout);
    std::fflush(stdout);
    shown_ = 0;
}

QByteArray download(const QString &address) {
    DocumentDownload download;
    Progress progress;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        progress.show(sentence(CommandLineText::Downloading)
                          .arg(shownInput(address, 200))
                          .arg(download.bytesReceived() / 1024));
    });
    ticker.start(200);
    QByteArray document;
    std::exception_ptr failure;
    // The failure is only stored here and rethrown after exec() returns, since exceptions must not
    // pass through Qt's event loop.
    download.start(address, [&](QByteArray bytes, std::exception_ptr result) {
        document = std::move(bytes);
        failure = result;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    // The line is blanked before a failure is rethrown, so that a message does not land on it.
    progress.clear();
    if (failure)
        std::rethrow_exception(failure);
    return document;
}

} // namespace solvano::cli
