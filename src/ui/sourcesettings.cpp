// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sourcesettings.h"

#include "platform/registry.h"
#include "ui/settingsnames.h"

namespace solvano::ui {

// Starts from the default rate sources and replaces those for which the machine-wide registry key
// holds a non-empty text.
RateSources rateSourcesFromSettings() {
    RateSources sources = RateSources::defaults();
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    if (!registry.openKey(settings::kSourcesKey, false))
        return sources;
    auto read = [&registry](const QString &name, QString &target) {
        const QString value = registry.readString(name);
        if (!value.isEmpty())
            target = value;
    };
    read(settings::kEcbSource, sources.ecb);
    read(settings::kTeletextHost, sources.teletextHost);
    // The names count from 1 and the list from 0: quotes[0] is read from the prefix followed by 1.
    // The defaults' length sets how many are read.
    for (int i = 0; i < sources.quotes.size(); ++i)
        read(settings::kQuotesSourcePrefix + QString::number(i + 1), sources.quotes[i]);
    return sources;
}

} // namespace solvano::ui
