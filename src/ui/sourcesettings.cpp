#include "ui/sourcesettings.h"

#include "platform/registry.h"
#include "ui/globals.h"

namespace solvano::ui {

RateSources rateSourcesFromSettings() {
    RateSources sources = RateSources::defaults();
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    if (!registry.openKey(kSourcesKey, false))
        return sources;
    auto read = [&registry](const QString &name, QString &target) {
        const QString value = registry.readString(name);
        if (!value.isEmpty())
            target = value;
    };
    read(QStringLiteral("ECB"), sources.ecb);
    read(QStringLiteral("Teletext"), sources.teletextHost);
    for (int i = 0; i < sources.quotes.size(); ++i)
        read(QStringLiteral("Quotes%1").arg(i + 1), sources.quotes[i]);
    return sources;
}

} // namespace solvano::ui
