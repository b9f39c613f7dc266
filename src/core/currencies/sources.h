// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The rate source addresses: the ECB's daily euro rates, the teletext
// gateway's host and the five quotes file addresses. Start-up fills them from
// the settings; until then, and for any value not set, the defaults hold.
namespace solvano {

struct RateSources {
    QString ecb;
    QString ecbHistory; // every day since 1999, as a ZIP of the CSV
    QString ecb90Days;  // the last 90 days, as XML
    QString teletextHost;
    QStringList quotes; // five addresses

    QString teletextAddress() const; // "http://" + host + "/cgi-bin/txgi.dll?rai/T315"
    // Every address that selects a reader: the ECB, the teletext page, the quotes files.
    QStringList knownAddresses() const;
    static RateSources defaults();
};

// Which reader an address selects, by exact, case-sensitive comparison
// with the known sources.
enum class SourceKind { Teletext, Quotes, Ecb, Other };
SourceKind classifySource(const QString &address, const RateSources &sources);

const RateSources &rateSources();
void setRateSources(const RateSources &sources);

} // namespace solvano
