// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/linesplit.h"
#include "core/documents/linestore.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

// About 100 MB of teletext-like lines of about 40 bytes, ending in CR LF.
const QByteArray &document() {
    // Built on the first call and then shared by both benchmarks.
    static const QByteArray bytes = [] {
        const QByteArray lines[] = {
            " DOLLARO USA        1,1712              \r\n",
            " STERLINA           0,7098      \r\n",
            " YEN                132,80                      \r\n",
            "\r\n",
            " FRANCO SVIZZERO    1,6037            \r\n",
        };
        QByteArray text;
        // The last line is added while the text is still under 100 MiB, and each line is shorter
        // than 64 bytes, so the text never outgrows this reservation.
        text.reserve(100 * 1024 * 1024 + 64);
        // The size is tested before a whole line is added, so the text never ends in the middle of
        // one.
        for (int i = 0; text.size() < 100 * 1024 * 1024; ++i)
            text += lines[i % 5];
        return text;
    }();
    return bytes;
}

void splitOnly(benchmark::State &state) {
    // Builds the text before the timed loop starts.
    document();
    std::vector<qsizetype> starts;
    for (auto _ : state) {
        // clear() keeps the capacity, so later iterations don't pay for growing the vector again.
        starts.clear();
        solvano::forEachLineStart(document(), [&](qsizetype start) { starts.push_back(start); });
        benchmark::DoNotOptimize(starts.data());
    }
    state.SetBytesProcessed(state.iterations() * document().size());
    // The starts found by the last iteration; every iteration splits the same text.
    state.counters["lines"] = static_cast<double>(starts.size());
}
BENCHMARK(splitOnly)->Unit(benchmark::kMillisecond);

// A fresh store each time, as the rates window's update clears and refills it.
void storeDocument(benchmark::State &state) {
    document();
    for (auto _ : state) {
        solvano::LineStore store;
        store.append(document());
        benchmark::DoNotOptimize(store.count());
    }
    state.SetBytesProcessed(state.iterations() * document().size());
}
BENCHMARK(storeDocument)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
