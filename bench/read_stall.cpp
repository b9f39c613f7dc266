// SPDX-License-Identifier: GPL-3.0-or-later
// The worst stall of the window's thread while a 64 MiB document of a
// hostile shape is read: the read runs on the worker, as the rates window's
// Ok and the automatic refresh run it, while a 1 ms timer on this thread
// notes the longest gap between its ticks, the result's arrival in the
// model included. Prints one line per shape; the target is 50 ms.
#include "core/settings/model.h"
#include "core/updates/documentreader.h"
#include "platform/downloadbuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

using namespace solvano;

namespace {

constexpr qsizetype kDocumentBytes = qsizetype(64) * 1024 * 1024;

// `unit` repeated between `head` and `tail` to exactly 64 MiB, blanks after.
QByteArray document(const QByteArray &head, const QByteArray &unit, const QByteArray &tail) {
    QByteArray body = head;
    const qsizetype units = (kDocumentBytes - head.size() - tail.size()) / unit.size();
    body.reserve(kDocumentBytes);
    for (qsizetype i = 0; i < units; ++i)
        body += unit;
    body += tail;
    body += QByteArray(kDocumentBytes - body.size(), ' ');
    return body;
}

const QByteArray kEnvelope = "<?xml version='1.0' encoding='UTF-8'?>\n"
                             "<gesmes:Envelope xmlns:gesmes='http://www.gesmes.org/xml/2002-08-01' "
                             "xmlns='http://www.ecb.int/vocabulary/2002-08-01/eurofxref'>\n"
                             "<Cube><Cube time='2026-12-15'>\n";
const QByteArray kEnd = "</Cube></Cube></gesmes:Envelope>\n";

struct Shape {
    const char *name;
    QByteArray bytes;
    SourceKind kind;
};

// Milliseconds of the longest gap between two ticks while the read runs.
double worstStall(Shape shape) {
    Model model;
    DocumentReader reader;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 worst = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    bool done = false;
    ticker.start();
    reader.start({std::move(shape.bytes), shape.kind, false, QDateTime::currentDateTime()},
                 [&](DocumentReader::Result result) {
                     model.applyDocument(result.document);
                     done = true;
                 });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return double(worst) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::printf("%-22s %12s %8s\n", "shape", "worst stall", "target");
    Shape shapes[] = {
        {"ECB, 1.8 M currencies",
         document(kEnvelope, "<Cube currency='USD' rate='1.1734'/>\n", kEnd), SourceKind::Ecb},
        {"ECB, empty elements", document(kEnvelope, "<a/>", kEnd), SourceKind::Ecb},
        {"ECB, one comment", document(kEnvelope + "<!--", "x", "-->" + kEnd), SourceKind::Ecb},
        {"line breaks", document({}, "\n", {}), SourceKind::Quotes},
        {"one long line", document({}, "7", {}), SourceKind::Quotes},
    };
    for (Shape &shape : shapes) {
        const char *name = shape.name;
        const double stall = worstStall(std::move(shape));
        std::printf("%-22s %9.1f ms %5d ms %s\n", name, stall, 50, stall < 50 ? "ok" : "OVER");
        std::fflush(stdout);
    }
    return 0;
}
