// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/krunnertypes.h"

#include <QDBusMetaType>

namespace solvano::search {

// Carries the runner structures to and from D-Bus. Writing and reading must name the fields in the
// same order, because the wire format holds types and positions but no field names. An action
// travels as (sss).
QDBusArgument &operator<<(QDBusArgument &argument, const RunnerAction &action) {
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, RunnerAction &action) {
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

// Travels as (sssida{sv}): changing a field's type or place changes the signature that KRunner
// reads.
QDBusArgument &operator<<(QDBusArgument &argument, const RunnerMatch &match) {
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.categoryRelevance
             << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, RunnerMatch &match) {
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.categoryRelevance >>
        match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

// Has to run before the adaptors take calls, since Qt cannot marshal an unregistered type.
void registerRunnerTypes() {
    qDBusRegisterMetaType<RunnerAction>();
    qDBusRegisterMetaType<QList<RunnerAction>>();
    qDBusRegisterMetaType<RunnerMatch>();
    qDBusRegisterMetaType<QList<RunnerMatch>>();
    // This one serves the GNOME adaptor, whose GetResultMetas returns it.
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

} // namespace solvano::search
