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

    static RegionalSettings fromSystem(); // QLocale::system()
};

const RegionalSettings &regionalSettings();
void setRegionalSettings(const RegionalSettings &settings);

} // namespace solvano
