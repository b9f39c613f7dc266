// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Two values of the running system: the user's locale identifier, which the
// first run's language follows, and the display resolution, which places
// compact mode. Injectable for tests.
namespace solvano {

struct SystemValues {
    QString localeId;   // eight hexadecimal digits, e.g. "00000410"; empty when unknown
    QString resolution; // "width,height" of the primary screen, e.g. "1024,768"

    // LC_ALL, LC_MESSAGES, LANG (first set one) as a Windows locale identifier.
    static QString localeIdFromProcess();
};

const SystemValues &systemValues();
void setSystemValues(const SystemValues &values);

} // namespace solvano
