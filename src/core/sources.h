#pragma once

#include <QString>
#include <QStringList>

// The rate source addresses: the teletext gateway's host and the five
// quotes file addresses. Read from the settings at start; defaults otherwise.
namespace solvano {

struct RateSources {
    QString teletextHost;
    QStringList quotes; // five addresses

    QString teletextAddress() const; // "http://" + host + "/cgi-bin/txgi.dll?rai/T315"
    static RateSources defaults();

    // HKEY_LOCAL_MACHINE\SOFTWARE\Marbelin\Solvano\Sources: "Teletext" (the
    // host), "Quotes1".."Quotes5"; a value that is absent or empty keeps its
    // default. Nothing writes them.
    static RateSources fromSettings();
};

const RateSources &rateSources();
void setRateSources(const RateSources &sources);

} // namespace solvano
