// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/currency.h"
#include "platform/numtext.h"
#include "platform/real48.h"

#include <QString>
#include <benchmark/benchmark.h>

using namespace solvano;

namespace {

// The decimal separator handed to each parse and format here, which is why the factor is written
// "1936,27".
const QChar comma(QLatin1Char(','));

// The number work of one keystroke of the live conversion: parse amount and factor, divide,
// round and format with 2 decimals.
void BM_Keystroke(benchmark::State &state) {
    // 1000000 / 1936.27 is about 516.457, which is 516,46 with two decimals.
    const QString amount = QStringLiteral("1000000");
    const QString factor = QStringLiteral("1936,27");
    for (auto _ : state) {
        QString result = convertedAmount(amount, factor, comma);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Keystroke);

void BM_StrToFloat(benchmark::State &state) {
    const QString text = QStringLiteral("1936,27");
    for (auto _ : state) {
        long double v = strToFloat(text, comma);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_StrToFloat);

void BM_FormatFixed2(benchmark::State &state) {
    // The third decimal is 8, so formatting has to round up, to 516,46.
    const long double value = 516.4586L;
    for (auto _ : state) {
        QString s = formatFixed(value, 2, comma);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatFixed2);

void BM_RoundToReal48(benchmark::State &state) {
    long double value = 1936.27L;
    for (auto _ : state) {
        // Makes the compiler treat the value as changed on each pass; otherwise it could work out
        // the rounding once and reuse it.
        benchmark::DoNotOptimize(value);
        long double r = roundToReal48(value);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RoundToReal48);

void BM_FormatGeneral(benchmark::State &state) {
    // A plain rate, one with more decimals, a very small number and one of 19 digits, to vary the
    // formatting work.
    const long double values[] = {132.8L, 1.1712L, 0.00001L, 1234567890123456789.0L};
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask cycles through indexes 0 to 3 and fits only an array of four; a fifth value
        // would never be picked.
        QString s = formatGeneral(values[i++ & 3], comma);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatGeneral);

} // namespace

BENCHMARK_MAIN();
