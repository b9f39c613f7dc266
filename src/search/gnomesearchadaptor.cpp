// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/gnomesearchadaptor.h"

#include "search/searchservice.h"
#include "search/windowopener.h"

namespace solvano::search {

// Turns the shell's D-Bus calls into questions to the search service and requests to the window
// opener, both held by reference and so required to outlive the adaptor. Results travel as ids
// alone: a query yields ids, the shell hands them back for their descriptions, and activation
// decodes an id into the pair to open. No result list is kept here between calls, and every call
// restarts the service's timers before doing its work.
GnomeSearchAdaptor::GnomeSearchAdaptor(QObject *parent, SearchService &service,
                                       WindowOpener &opener)
    : QDBusAbstractAdaptor(parent), service_(service), opener_(opener) {}

// Each handler answers nothing rather than let a failure reach the event
// loop: the shell asks again at the next keystroke.
QStringList GnomeSearchAdaptor::GetInitialResultSet(const QStringList &terms) {
    service_.used();
    try {
        QStringList ids;
        for (const IdentifiedAnswer &answer : service_.answer(terms))
            ids << answer.id;
        return ids;
    } catch (...) {
        return {};
    }
}

QStringList GnomeSearchAdaptor::GetSubsearchResultSet(const QStringList &,
                                                      const QStringList &terms) {
    // A longer query may read as other currencies: answered afresh.
    return GetInitialResultSet(terms);
}

QList<QVariantMap> GnomeSearchAdaptor::GetResultMetas(const QStringList &identifiers) {
    service_.used();
    QList<QVariantMap> metas;
    try {
        for (const QString &id : identifiers) {
            // An id that gives no answer is skipped, so the list can be shorter than the one asked
            // for; the "id" entry tells which result a map describes.
            const std::optional<IdentifiedAnswer> answer = service_.answerOfId(id);
            if (!answer)
                continue;
            QVariantMap meta{{QStringLiteral("id"), id},
                             {QStringLiteral("name"), answer->answer.title},
                             {QStringLiteral("description"), answer->answer.description},
                             {QStringLiteral("gicon"), QStringLiteral("solvano")}};
            if (!answer->answer.copyText.isEmpty())
                meta.insert(QStringLiteral("clipboardText"), answer->answer.copyText);
            metas.append(meta);
        }
    } catch (...) {
        // A failure on one id also drops the descriptions already built for the ids before it.
        return {};
    }
    return metas;
}

void GnomeSearchAdaptor::ActivateResult(const QString &identifier, const QStringList &, uint) {
    service_.used();
    try {
        // The id alone carries the pair, so the terms are not parsed again.
        if (const std::optional<SearchPair> pair = searchPairOfId(identifier))
            opener_.open(*pair);
    } catch (...) {
    }
}

void GnomeSearchAdaptor::LaunchSearch(const QStringList &terms, uint) {
    service_.used();
    try {
        if (const std::optional<SearchPair> pair = service_.firstPair(terms))
            opener_.open(*pair);
    } catch (...) {
    }
}

} // namespace solvano::search
