// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// The system's regional settings, injectable so a test can run the same
// window on a decimal-comma and a decimal-dot system.
namespace solvano {

struct RegionalSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/MM/yy"); // a QDate::toString format
    QChar groupSeparator; // of thousands as a person writes them; none when null

    // The decimal mark of the locale numbers follow (LC_ALL, LC_NUMERIC,
    // LANG: the first one set), read from the environment as it is now;
    // the short date of QLocale::system().
    static RegionalSettings fromSystem();
};

// The decimal mark of a locale named as the environment names it
// ("de_CH.UTF-8", "C"); the C locale's dot for an empty name.
QChar decimalSeparatorOfLocale(const QString &name);

const RegionalSettings &regionalSettings();
void setRegionalSettings(const RegionalSettings &settings);

} // namespace solvano
