// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemvalues.h"

#include <unicode/uloc.h>

namespace solvano {
namespace {

// "it_IT.UTF-8@euro" -> "it_IT"
QByteArray localeNameWithoutEncoding(QByteArray name) {
    const qsizetype cut = name.indexOf('.');
    if (cut >= 0)
        name.truncate(cut);
    const qsizetype modifier = name.indexOf('@');
    if (modifier >= 0)
        name.truncate(modifier);
    return name;
}

SystemValues &current() {
    static SystemValues values{SystemValues::localeIdFromProcess(), QString()};
    return values;
}

} // namespace

QString SystemValues::localeIdFromProcess() {
    QByteArray name;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        name = qgetenv(variable);
        if (!name.isEmpty())
            break;
    }
    // With none of them set the process runs in the C locale.
    name = localeNameWithoutEncoding(name);
    if (name.isEmpty())
        name = "C";
    // ICU has no identifier for the C locale; Windows calls it the invariant locale.
    if (name == "C" || name == "POSIX")
        return QStringLiteral("0000007F");
    const uint32_t lcid = uloc_getLCID(name.constData());
    if (lcid == 0)
        return {};
    return QStringLiteral("%1").arg(lcid, 8, 16, QLatin1Char('0')).toUpper();
}

const SystemValues &systemValues() {
    return current();
}

void setSystemValues(const SystemValues &values) {
    current() = values;
}

} // namespace solvano
