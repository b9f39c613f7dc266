// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chartloader.h"

#include "platform/errors.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace solvano::ui {
namespace {

using CreateChart = PairChart *(*)(QWidget *);

// Where this code was loaded from: the window module, whose folder holds
// the chart module in the build tree and when installed.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&chartModuleFactory), &info) == 0 || !info.dli_fname)
        return QStringLiteral(".");
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

CreateChart loadModule() {
    const QString path = ownFolder() + QStringLiteral("/solvano-chart.so");
    void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    void *entry = module ? dlsym(module, "solvanoCreatePairChart") : nullptr;
    if (!entry)
        throw Error(
            QStringLiteral("The chart cannot be shown: %1").arg(QString::fromLocal8Bit(dlerror())));
    return reinterpret_cast<CreateChart>(entry);
}

} // namespace

PairChartFactory chartModuleFactory() {
    return [](QWidget *parent) {
        // Loaded once and kept: the charts it made live in its code.
        static const CreateChart create = loadModule();
        return create(parent);
    };
}

} // namespace solvano::ui
