// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regional.h"

#include <QLocale>

namespace solvano {
namespace {

RegionalSettings &current() {
    static RegionalSettings settings = RegionalSettings::fromSystem();
    return settings;
}

} // namespace

RegionalSettings RegionalSettings::fromSystem() {
    const QLocale locale = QLocale::system();
    RegionalSettings settings;
    const QString point = locale.decimalPoint();
    settings.decimalSeparator = point.isEmpty() ? QLatin1Char('.') : point.at(0);
    const QString group = locale.groupSeparator();
    if (!group.isEmpty() && group.at(0) != settings.decimalSeparator)
        settings.groupSeparator = group.at(0);
    settings.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    return settings;
}

const RegionalSettings &regionalSettings() {
    return current();
}

void setRegionalSettings(const RegionalSettings &settings) {
    current() = settings;
}

} // namespace solvano
