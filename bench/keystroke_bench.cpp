// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/model.h"
#include "core/settings/settingsstore.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "ui/mainwindow.h"
#include "ui/windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// One keystroke in the amount field: the change handler parses the amount
// and the factor, divides, rounds, formats and writes the result, through
// the real widgets.
static void BM_KeystrokeConversion(benchmark::State &state) {
    solvano::RegionalSettings regional;
    regional.decimalSeparator = QLatin1Char(',');
    solvano::setRegionalSettings(regional);
    solvano::Model model;
    solvano::SettingsStore store;
    solvano::ui::Windows windows(model, store);
    solvano::ui::MainWindow &mainWindow = windows.main();
    const QString amounts[] = {QStringLiteral("1000000"), QStringLiteral("1000000,5")};
    int i = 0;
    for (auto _ : state) {
        mainWindow.amountEdit->setText(amounts[i ^= 1]);
        benchmark::DoNotOptimize(mainWindow.resultEdit->text());
    }
}
BENCHMARK(BM_KeystrokeConversion);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    solvano::setRegistryFilePath(folder.filePath(QStringLiteral("registry.reg")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
