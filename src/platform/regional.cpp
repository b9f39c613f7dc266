// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regional.h"

#include <QLocale>

namespace solvano {
namespace {

// Keeps one process-wide settings object and answers reads from it. It is filled by fromSystem()
// on first use, even when that use is setRegionalSettings(), and the environment is not consulted
// again unless fromSystem() is called. The reference regionalSettings() returns stays valid, but
// what it shows changes when new settings are assigned.
RegionalSettings &current() {
    static RegionalSettings settings = RegionalSettings::fromSystem();
    return settings;
}

// As the C library chooses the locale of its numbers.
QString numericLocaleName() {
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

} // namespace

QChar decimalSeparatorOfLocale(const QString &name) {
    // "it_CH.UTF-8@euro" -> "it_CH"
    const QString bare = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (bare.isEmpty() || bare == QLatin1String("C") || bare == QLatin1String("POSIX"))
        return QLatin1Char('.');
    const QString point = QLocale(bare).decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

RegionalSettings RegionalSettings::fromSystem() {
    RegionalSettings settings;
    const QLocale locale = QLocale::system();
    settings.decimalSeparator = decimalSeparatorOfLocale(numericLocaleName());
    const QString group = locale.groupSeparator();
    // The two marks come from different sources and may coincide; the group separator then stays
    // null, so one character does not mean both.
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
