/*
 * Holds the one set of rate source addresses in use, which begins as the built-in defaults.
 * fromSettings lays the registry's values over a fresh copy of those defaults and returns the
 * result; it takes effect only once passed to setRateSources, after which rateSources gives it to
 * readers.
 */
#include "core/sources.h"

#include "platform/registry.h"

namespace solvano {
namespace {

RateSources &current() {
    static RateSources sources = RateSources::defaults();
    return sources;
}

} // namespace

QString RateSources::teletextAddress() const {
    return QStringLiteral("http://") + teletextHost + QStringLiteral("/cgi-bin/txgi.dll?rai/T315");
}

// Documentation addresses: a user points the program at a real mirror through
// the settings (see the README).
RateSources RateSources::defaults() {
    RateSources sources;
    sources.teletextHost = QStringLiteral("192.0.2.15");
    sources.quotes = {
        QStringLiteral("http://quotes.example.org/~solvano/quotes.txt"),
        QStringLiteral("http://quotes.example.org/quotes.txt"),
        QStringLiteral("http://quotes/~solvano/quotes.txt"),
        QStringLiteral("http://mirror/quotes.txt"),
        QStringLiteral("http://mirror.example.net/~solvano/quotes.txt"),
    };
    return sources;
}

RateSources RateSources::fromSettings() {
    RateSources sources = defaults();
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    if (!registry.openKey(QStringLiteral("\\SOFTWARE\\Marbelin\\Solvano\\Sources"), false))
        return sources;
    auto read = [&registry](const char *name, QString &target) {
        const QString value = registry.readString(QLatin1String(name));
        if (!value.isEmpty())
            target = value;
    };
    read("Teletext", sources.teletextHost);
    // Value names count from 1 and the list from 0: "Quotes1" replaces quotes[0], "Quotes5"
    // quotes[4]. The defaults fix the list's length, so settings can change an address but not add
    // one.
    for (int i = 0; i < sources.quotes.size(); ++i)
        read(QStringLiteral("Quotes%1").arg(i + 1).toLatin1().constData(), sources.quotes[i]);
    return sources;
}

const RateSources &rateSources() {
    return current();
}

// Assigns into the same object, so references obtained earlier from rateSources() see the new
// addresses.
void setRateSources(const RateSources &sources) {
    current() = sources;
}

} // namespace solvano
