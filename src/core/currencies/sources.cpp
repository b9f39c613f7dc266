// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/sources.h"

namespace solvano {
namespace {

// Keeps the one set of source addresses in use and tells which reader an address selects. The set
// is a static local, filled with the defaults at the first call; rateSources() hands out a
// reference to it and setRateSources() overwrites it in place, so a reference taken earlier shows
// the new values. classifySource() reads only the set it is passed.
RateSources &current() {
    static RateSources sources = RateSources::defaults();
    return sources;
}

} // namespace

// Put together at each call, so a changed host shows in the next address.
QString RateSources::teletextAddress() const {
    return QStringLiteral("http://") + teletextHost + QStringLiteral("/cgi-bin/txgi.dll?rai/T315");
}

QStringList RateSources::knownAddresses() const {
    return QStringList{ecb, teletextAddress()} + quotes;
}

// The ECB's address is real. The others are documentation addresses: a user
// points the program at a real mirror through the settings (see the README).
RateSources RateSources::defaults() {
    RateSources sources;
    sources.ecb = QStringLiteral("https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml");
    sources.ecbHistory =
        QStringLiteral("https://www.ecb.europa.eu/stats/eurofxref/eurofxref-hist.zip");
    sources.ecb90Days =
        QStringLiteral("https://www.ecb.europa.eu/stats/eurofxref/eurofxref-hist-90d.xml");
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

const RateSources &rateSources() {
    return current();
}

void setRateSources(const RateSources &sources) {
    current() = sources;
}

// The whole text has to match: another letter case or a slash at the end gives Other. An address
// listed under two kinds gets the one tested first.
SourceKind classifySource(const QString &address, const RateSources &sources) {
    if (address == sources.teletextAddress())
        return SourceKind::Teletext;
    if (sources.quotes.contains(address, Qt::CaseSensitive))
        return SourceKind::Quotes;
    if (address == sources.ecb)
        return SourceKind::Ecb;
    return SourceKind::Other;
}

} // namespace solvano
