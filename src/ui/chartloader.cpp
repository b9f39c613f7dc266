// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chartloader.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <dlfcn.h>

namespace solvano::ui {
namespace {

using CreateChart = PairChart *(*)(QWidget *);

// The chart module: beside the window program in the build tree, in the
// package's private library folder when installed, found from the
// program's own folder so that any installation prefix works.
QString modulePath() {
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString beside = folder + QStringLiteral("solvano-chart.so");
    if (QFileInfo::exists(beside))
        return beside;
    return folder + QStringLiteral(SOLVANO_CHART_MODULE_FROM_PROGRAM);
}

CreateChart loadModule() {
    const QString path = modulePath();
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
