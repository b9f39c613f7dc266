// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/searchservice.h"

#include "core/currencies/sources.h"
#include "core/pastdays/newestheld.h"
#include "core/settings/settingsstore.h"
#include "platform/clock.h"
#include "platform/fileversion.h"
#include "platform/regional.h"
#include "platform/registry.h"

#include <algorithm>
#include <malloc.h>

namespace solvano::search {
namespace {

// A person types a query within this; the store stays open meanwhile.
constexpr int kRestMilliseconds = 2000;

} // namespace

// Turns typed terms or a result id into answers. Terms are parsed into a query, the query is
// expanded into pairs, and each pair is answered from one context of current rates plus one
// snapshot of the past days asked for. The settings and the open store are cached between calls,
// and two single-shot timers bound that: the shorter closes the store, the longer announces that
// the service is idle. The idle timer already runs from construction, so a service that is never
// called announces it too.
SearchService::SearchService(int idleMilliseconds, QObject *parent) : QObject(parent) {
    idle_.setSingleShot(true);
    idle_.setInterval(idleMilliseconds);
    connect(&idle_, &QTimer::timeout, this, &SearchService::idleTimeReached);
    idle_.start();
    rest_.setSingleShot(true);
    // Never longer than the idle time: an idle time of 500 ms gives a rest of 500 ms, one of 30000
    // ms gives 2000 ms.
    rest_.setInterval(std::min(kRestMilliseconds, idleMilliseconds));
    connect(&rest_, &QTimer::timeout, this, [this] {
        history_.reset();
        // What the database and the answers held goes back to the system.
        malloc_trim(0);
    });
}

// Starting a running timer begins its interval again. The rest timer is started nowhere else, so a
// query made without this call would leave the store open.
void SearchService::used() {
    idle_.start();
    rest_.start();
}

// Today's rates with the newest day the store holds, as every face answers.
SearchContext SearchService::readContext() const {
    // The "Sources" key, as every face reads it: a rate from the ECB's
    // address is named the ECB's whatever that address is.
    const std::optional<FileVersion> version = FileVersion::of(registryFilePath());
    const QDate day = today();
    // The day counts as well as the file, so the first query after midnight reads the settings
    // again even when nothing was saved. Two absent versions compare equal, so a missing version
    // does not by itself force a new read.
    if (!settings_ || settings_->version != version || settings_->day != day) {
        SettingsStore store;
        // The version was taken before the read: if the file changes in between, the older version
        // is kept with the newer content and the next query simply reads once more.
        settings_ = SettingsRead{version, day, store.sources(), store.load()};
    }
    setRateSources(settings_->sources);
    SearchContext context =
        searchContext(settings_->stored, regionalSettings().decimalSeparator, today());
    if (!history_)
        history_.emplace();
    // Store failures are not caught here, unlike in historyFor: they end the whole query, and the
    // adaptors answer it with nothing.
    takeNewestHeld(context.rates, *history_, currentTime());
    return context;
}

// One snapshot serves all pairs, spanning every dated pair's currencies from the earliest day to
// the latest. EUR to USD on 3 March and EUR to GBP on 1 March ask for EUR, USD and GBP from 1 to 3
// March.
SearchService::PastDays SearchService::historyFor(const QList<SearchPair> &pairs) const {
    QStringList codes;
    std::optional<QDate> first;
    std::optional<QDate> last;
    for (const SearchPair &pair : pairs) {
        if (!pair.day)
            continue;
        codes << pair.from << pair.to;
        first = first ? std::min(*first, *pair.day) : *pair.day;
        last = last ? std::max(*last, *pair.day) : *pair.day;
    }
    // No pair names a day, so the store is not asked for past days.
    if (!first)
        return {};
    codes.removeDuplicates();
    try {
        if (!history_)
            history_.emplace();
        return {history_->snapshot(codes, *first, *last), {}};
    } catch (const HistoryStoreBusy &busy) {
        // Handed on as text rather than thrown, so that pairs without a day still get their
        // answers.
        return {{}, busy.message()};
    } catch (const HistoryStoreError &) {
        // A damaged store answers as an empty one: the day is not held.
        return {};
    }
}

IdentifiedAnswer SearchService::identified(const SearchPair &pair, const SearchContext &context,
                                           const PastDays &days) const {
    if (pair.day && !days.busy.isEmpty())
        return {searchPairId(pair), pair, unansweredSearch(pair, context, days.busy)};
    return {searchPairId(pair), pair, searchAnswer(pair, context, days.history)};
}

QList<IdentifiedAnswer> SearchService::answer(const QStringList &terms) {
    const std::optional<SearchQuery> query = parseSearchQuery(
        terms.join(u' '), regionalSettings().shortDateFormat, regionalSettings().groupSeparator);
    if (!query)
        return {};
    const SearchContext context = readContext();
    const QList<SearchPair> pairs = searchPairs(*query, context);
    const PastDays days = historyFor(pairs);
    QList<IdentifiedAnswer> answers;
    for (const SearchPair &pair : pairs)
        answers.append(identified(pair, context, days));
    return answers;
}

std::optional<IdentifiedAnswer> SearchService::answerOfId(const QString &id) {
    const std::optional<SearchPair> pair = searchPairOfId(id);
    if (!pair)
        return std::nullopt;
    // C++ leaves open which of the two calls runs first; each opens the store itself if it is
    // closed, so neither relies on the other.
    return identified(*pair, readContext(), historyFor({*pair}));
}

std::optional<SearchPair> SearchService::firstPair(const QStringList &terms) {
    const std::optional<SearchQuery> query = parseSearchQuery(
        terms.join(u' '), regionalSettings().shortDateFormat, regionalSettings().groupSeparator);
    if (!query)
        return std::nullopt;
    const QList<SearchPair> pairs = searchPairs(*query, readContext());
    // A query can parse and still yield no pair.
    if (pairs.isEmpty())
        return std::nullopt;
    return pairs.first();
}

} // namespace solvano::search
