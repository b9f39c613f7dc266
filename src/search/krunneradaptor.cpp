// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/krunneradaptor.h"

#include "search/searchservice.h"
#include "search/windowopener.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace solvano::search {
namespace {

// Answers KRunner's queries from the search service and runs the action picked on a match. The
// match id is the only thing carried from a query to its action: opening decodes it into a pair,
// while copying has the service work the answer out again. A copy that cannot be made ends in
// opening the window instead. The service and the opener are held by reference and must outlive
// the adaptor.
const QString kCopy = QStringLiteral("copy");
const QString kOpen = QStringLiteral("open");

// KRunner's category relevance of an exact match.
constexpr int kExactMatch = 100;

} // namespace

KRunnerAdaptor::KRunnerAdaptor(QObject *parent, SearchService &service, WindowOpener &opener)
    : QDBusAbstractAdaptor(parent), service_(service), opener_(opener) {}

QList<RunnerAction> KRunnerAdaptor::Actions() {
    service_.used();
    return {{kCopy, QStringLiteral("Copy the amount"), QStringLiteral("edit-copy")},
            {kOpen, QStringLiteral("Open in Rates over time"), QStringLiteral("solvano")}};
}

QList<RunnerMatch> KRunnerAdaptor::Match(const QString &query) {
    service_.used();
    try {
        QList<RunnerMatch> matches;
        // Falling relevance keeps the service's order, since all matches share one category
        // relevance: the first gets 1.0, the second 0.9, the third 0.8.
        double relevance = 1.0;
        for (const IdentifiedAnswer &answer : service_.answer({query})) {
            RunnerMatch match{answer.id,   answer.answer.title, QStringLiteral("solvano"),
                              kExactMatch, relevance,           {}};
            match.properties.insert(QStringLiteral("subtext"), answer.answer.description);
            // With no amount to copy, the match is narrowed to opening; other matches carry no
            // list of their own.
            if (answer.answer.copyText.isEmpty())
                match.properties.insert(QStringLiteral("actions"), QStringList{kOpen});
            matches.append(match);
            relevance -= 0.1;
        }
        return matches;
    } catch (...) {
        return {};
    }
}

void KRunnerAdaptor::Run(const QString &matchId, const QString &actionId) {
    service_.used();
    try {
        // Any id but "open" counts as a copy, the empty one included.
        if (actionId == kOpen) {
            if (const std::optional<SearchPair> pair = searchPairOfId(matchId))
                opener_.open(*pair);
        } else {
            copyOrOpen(matchId);
        }
    } catch (...) {
    }
}

// Klipper is asked only when it runs: the copy must not start it.
void KRunnerAdaptor::copyOrOpen(const QString &matchId) {
    // The answer is computed anew, so the amount copied follows the rates held now, which may
    // differ from those shown.
    const std::optional<IdentifiedAnswer> answer = service_.answerOfId(matchId);
    if (!answer)
        return;
    const QString klipper = QStringLiteral("org.kde.klipper");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (answer->answer.copyText.isEmpty() || !bus.interface()->isServiceRegistered(klipper)) {
        opener_.open(answer->pair);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(klipper, QStringLiteral("/klipper"),
                                                       QStringLiteral("org.kde.klipper.klipper"),
                                                       QStringLiteral("setClipboardContents"));
    call << answer->answer.copyText;
    // The call does not block the event loop while Klipper replies; the watcher has to live until
    // then, so the adaptor owns it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // The reply arrives after this method has returned, so the handler needs its own copy of the
    // pair.
    const SearchPair pair = answer->pair;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, pair](QDBusPendingCallWatcher *finished) {
                // The watcher is emitting this signal, so it may only be deleted once control is
                // back in the event loop.
                finished->deleteLater();
                if (finished->isError())
                    opener_.open(pair);
            });
}

} // namespace solvano::search
