// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/linestore.h"
#include "core/documents/ratereaders.h"
#include "core/updates/documentreader.h"
#include "platform/clock.h"
#include "platform/errorreport.h"
#include "platform/errors.h"
#include "platform/httpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

namespace {

// The process's peak resident memory so far, in MiB (VmHWM).
double peakMebibytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Downloads what `client` is set up for, running the event loop until the
// download ends; throws its failure.
void download(solvano::HttpClient &client) {
    std::exception_ptr failure;
    QEventLoop loop;
    client.start([&](std::exception_ptr outcome) {
        failure = outcome;
        loop.quit();
    });
    loop.exec();
    if (failure)
        std::rethrow_exception(failure);
}

// The kind of document the reader argument names: the quotes reader (Ok
// with a quotes address), the ECB's (the automatic refresh, and Ok with the
// ECB's address), or none.
solvano::SourceKind kindOf(const char *reader) {
    if (reader && std::strcmp(reader, "quotes") == 0)
        return solvano::SourceKind::Quotes;
    if (reader && std::strcmp(reader, "ecb") == 0)
        return solvano::SourceKind::Ecb;
    return solvano::SourceKind::Other;
}

// Stores the bytes as lines and reads them on the worker thread, as Ok and
// the automatic refresh do, and hands back how many lines there were.
// A document that is not rates is as good a test of memory as one that is.
int read(QByteArray bytes, solvano::SourceKind kind) {
    solvano::DocumentReader reader;
    solvano::DocumentReader::Result result;
    QEventLoop loop;
    reader.start({std::move(bytes), kind, false, solvano::currentTime()},
                 [&](solvano::DocumentReader::Result done) {
                     result = std::move(done);
                     loop.quit();
                 });
    loop.exec();
    if (result.failure)
        std::fprintf(stderr, "reader: %s\n", qPrintable(solvano::errorMessage(result.failure)));
    return result.lineCount;
}

} // namespace

// One rates update without the window: download the address into a buffer, store
// it as lines and, when asked, run a reader on them on the worker thread, the
// way the rates window's Ok and the automatic refresh do. Prints the time, so
// bench/download-vs-curl can set it beside curl's, and the peak memory, which bench/update-memory
// reports.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: download_bench <address> [quotes|ecb]\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    int lines = 0;
    qint64 downloadNs = 0;
    try {
        solvano::DownloadBuffer buffer;
        solvano::HttpClient client;
        client.setUrl(QString::fromLocal8Bit(argv[1]));
        client.setReceiveBuffer(&buffer);
        download(client);
        downloadNs = timer.nsecsElapsed();
        lines = read(buffer.take(), kindOf(argc == 3 ? argv[2] : nullptr));
    } catch (const solvano::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "Out of memory\n");
        return 1;
    }
    const qint64 totalNs = timer.nsecsElapsed();
    std::printf("%.3f s (download %.3f s, store%s %.3f s), %d lines, peak RSS %.1f MiB\n",
                totalNs / 1e9, downloadNs / 1e9, argc == 3 ? " and read" : "",
                (totalNs - downloadNs) / 1e9, lines, peakMebibytes());
    return 0;
}
