// SPDX-License-Identifier: GPL-3.0-or-later
// The store of past rates with the ECB's whole history: reading the
// published ZIP, importing it into an empty store, and a pair's factor on a
// day, from a warm store and from a snapshot already read.
#include "core/history/historystore.h"
#include "core/pastdays/pairconversion.h"
#include "core/updates/historyfile.h"
#include "platform/clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace solvano;

namespace {

// The fixture's path is fixed at build time by SOLVANO_HISTORY_FIXTURE. A file that can't be
// opened aborts the run, since an empty document would leave the benchmarks timing no work.
QByteArray wholeHistory() {
    QFile file(QStringLiteral(SOLVANO_HISTORY_FIXTURE));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void readWholeHistory(benchmark::State &state) {
    // Read before the loop, so disk time stays out of the figure.
    const QByteArray bytes = wholeHistory();
    for (auto _ : state)
        benchmark::DoNotOptimize(readHistoryDocument(bytes, currentTime()));
}
BENCHMARK(readWholeHistory)->Unit(benchmark::kMillisecond);

void importIntoEmptyStore(benchmark::State &state) {
    const HistoryDocument document = readHistoryDocument(wholeHistory(), currentTime());
    for (auto _ : state) {
        // Making the folder and the store is not timed. The folder is declared first, so it
        // outlives the store whose file it holds.
        state.PauseTiming();
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(QStringLiteral("rates.sqlite")));
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.import(document));
    }
}
// A fixed count keeps the library from adding iterations, each of which costs an untimed setup
// too.
BENCHMARK(importIntoEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(5);

// Member order matters: the store's initializer asks the folder for its path, and on destruction
// the store goes before the folder.
struct WarmStore {
    QTemporaryDir folder;
    HistoryStore store{folder.filePath(QStringLiteral("rates.sqlite"))};
    WarmStore() { store.import(readHistoryDocument(wholeHistory(), currentTime())); }
};

// A day of each year, weekdays and weekends alike.
QDate dayOf(std::size_t i) {
    // Stopping at day 28 keeps the date valid in every month. For i = 27 this gives 2001-04-28.
    return QDate(2000 + int(i % 26), 1 + int(i % 12), 1 + int(i % 28));
}

void factorOnDayFromStore(benchmark::State &state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the import then runs once.
    static WarmStore warm;
    const QStringList pair = {QStringLiteral("USD"), QStringLiteral("JPY")};
    std::size_t i = 0;
    for (auto _ : state) {
        const QDate day = dayOf(i++);
        const HistorySnapshot snapshot = warm.store.snapshot(pair, day, day);
        benchmark::DoNotOptimize(convertOnDay(QStringLiteral("100"), pair[0], pair[1], day,
                                              snapshot, QDate(2026, 4, 13)));
    }
}
BENCHMARK(factorOnDayFromStore)->Unit(benchmark::kMicrosecond);

void factorOnDayFromSnapshot(benchmark::State &state) {
    static WarmStore warm;
    const QStringList pair = {QStringLiteral("USD"), QStringLiteral("JPY")};
    // One snapshot spans every day dayOf can give, 2000 to 2025, so the loop times the conversion
    // without the store.
    const HistorySnapshot snapshot =
        warm.store.snapshot(pair, QDate(1999, 1, 1), QDate(2026, 4, 13));
    std::size_t i = 0;
    for (auto _ : state) {
        const QDate day = dayOf(i++);
        benchmark::DoNotOptimize(convertOnDay(QStringLiteral("100"), pair[0], pair[1], day,
                                              snapshot, QDate(2026, 4, 13)));
    }
}
BENCHMARK(factorOnDayFromSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
