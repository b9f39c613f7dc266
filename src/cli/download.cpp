// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/download.h"

#include "cli/cliio.h"
#include "platform/downloadbuffer.h"
#include "platform/httpclient.h"

#include <QCoreApplication>
#include <cstdio>

namespace solvano::cli {

Progress::Progress() : terminal_(outputIsTerminal()) {}

Progress::~Progress() {
    clear();
}

void Progress::show(const QString &text) {
    if (!terminal_)
        return;
    const QByteArray line = '\r' + text.leftJustified(shown_).toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
    shown_ = text.size();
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
    HttpClient client;
    DownloadBuffer buffer;
    client.setUrl(address);
    client.setReceiveBuffer(&buffer);
    Progress progress;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &client, [&] {
        progress.show(QStringLiteral("Downloading %1: %2 kB")
                          .arg(shownInput(address, 200))
                          .arg(buffer.size() / 1024));
    });
    ticker.start(200);
    std::exception_ptr failure;
    client.start([&failure](std::exception_ptr result) {
        failure = result;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    progress.clear();
    if (failure)
        std::rethrow_exception(failure);
    return buffer.take();
}

} // namespace solvano::cli
