// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/setup_values.h"

#include "platform/errors.h"
#include "platform/registry.h"

namespace solvano::test {
namespace {

// Reads and writes string values under one fixed key below LocalMachine. Each call opens its own
// Registry, so the functions share only the key's name.
const QString setupKey = QStringLiteral("SOFTWARE\\Marbelin\\Solvano\\Setup");

} // namespace

QString readSetupValue(const QString &name) {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(setupKey, false);
    return registry.readString(name);
}

QString writeSetupValue(const QString &name, const QString &value) {
    try {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        // A failed open raises nothing here, so it gets its own non-empty text; "" stays reserved
        // for success.
        if (!registry.openKey(setupKey, true))
            return QStringLiteral("key not opened");
        registry.writeString(name, value);
    } catch (const RegistryError &error) {
        return error.message();
    }
    return {};
}

} // namespace solvano::test
