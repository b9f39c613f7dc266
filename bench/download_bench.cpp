// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/linestore.h"
#include "platform/errors.h"
#include "platform/httpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <new>

// One rates update without the window: GET the address into a buffer and
// store it as lines, the way the rates window's Ok does. Prints the time so
// bench/download-vs-curl can set it beside curl's.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: download_bench <address>\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    solvano::LineStore store;
    qint64 downloadNs = 0;
    try {
        solvano::DownloadBuffer buffer;
        solvano::HttpClient client;
        client.setUrl(QString::fromLocal8Bit(argv[1]));
        client.setProxy(QString());
        client.setProxyPort(QStringLiteral("80"));
        client.setReceiveBuffer(&buffer);
        client.get();
        downloadNs = timer.nsecsElapsed();
        store.append(buffer.take());
    } catch (const solvano::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "Out of memory\n");
        return 1;
    }
    const qint64 totalNs = timer.nsecsElapsed();
    std::printf("%.3f s (get %.3f s, store %.3f s), %d lines\n", totalNs / 1e9, downloadNs / 1e9,
                (totalNs - downloadNs) / 1e9, store.count());
    return 0;
}
