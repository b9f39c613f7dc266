// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace solvano;

namespace {

const QString setupKey = QStringLiteral("\\SOFTWARE\\Marbelin\\Solvano\\Setup\\");

const char *const settingNames[] = {"format", "Valuta1", "Valuta2", "Fattore", "USD",
                                    "BTP",    "YEN",     "PCO",     "FSV",     "CNO",
                                    "site",   "Date",    "Locale"};

// The program's settings plus `totalValues - 13` values of other software in keys of 20.
QByteArray registryExport(int totalValues) {
    QByteArray text = "Windows Registry Editor Version 5.00\n\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]\n";
    for (const char *name : settingNames)
        text += QByteArray("\"") + name + "\"=\"1,2345\"\n";
    for (int n = 0; n < totalValues - 13; ++n) {
        if (n % 20 == 0)
            text += "\n[HKEY_CURRENT_USER\\Software\\Vendor " + QByteArray::number(n / 20) +
                    "\\Application\\Settings]\n";
        text += "\"Value " + QByteArray::number(n) + "\"=\"some text of ordinary length\"\n";
    }
    return text;
}

// Two identical registry files; switching between them makes the next accessor
// parse its file, as the first load after the program starts does.
class RegistryFixture {
public:
    explicit RegistryFixture(int totalValues) {
        for (const QString &path : paths_) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(registryExport(totalValues)) < 0)
                std::abort();
        }
        setRegistryFilePath(paths_[0]);
    }
    ~RegistryFixture() { setRegistryFilePath({}); }

    void switchFile() {
        current_ = 1 - current_;
        setRegistryFilePath(paths_[current_]);
    }

private:
    QTemporaryDir dir_;
    const QString paths_[2] = {dir_.filePath(QStringLiteral("a.reg")),
                               dir_.filePath(QStringLiteral("b.reg"))};
    int current_ = 0;
};

void readSettings() {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(setupKey, true);
    for (const char *name : settingNames)
        benchmark::DoNotOptimize(registry.readString(QLatin1String(name)));
    registry.openKey(QStringLiteral("\\Config\\0001\\Display\\Settings\\"), true);
    benchmark::DoNotOptimize(registry.readString(QStringLiteral("Resolution")));
}

// The settings load at start: the file is parsed, then 13 reads and the resolution.
void firstSettingsLoad(benchmark::State &state) {
    RegistryFixture fixture(int(state.range(0)));
    for (auto _ : state) {
        fixture.switchFile();
        readSettings();
    }
}

// A later load of an unchanged file.
void settingsLoad(benchmark::State &state) {
    RegistryFixture fixture(int(state.range(0)));
    for (auto _ : state)
        readSettings();
}

// What the configuration window's Next does: one accessor, one durable save
// of five values.
void configurationSave(benchmark::State &state) {
    RegistryFixture fixture(int(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        registry.openKey(setupKey, false);
        const QString value = QString::number(++round);
        QList<QPair<QString, QString>> values;
        for (const char *name : {"Valuta1", "Valuta2", "Fattore", "format", "Locale"})
            values.append({QLatin1String(name), value});
        registry.writeStrings(values);
    }
}

} // namespace

BENCHMARK(firstSettingsLoad)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(settingsLoad)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(configurationSave)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
