// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/search/searchanswers.h"
#include "core/settings/settingsstore.h"
#include "platform/fileversion.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

namespace solvano::search {

// One answer as the desktop's search shows it, with the id it asks again by.
struct IdentifiedAnswer {
    QString id;
    SearchPair pair;
    SearchAnswer answer;
};

// What both desktops' interfaces ask: the answers to a query, and an answer
// again by its id. It reads the settings when their file changed (one look
// at the file per query) and the store of past rates at each query, and
// never writes either; it downloads nothing. It says when no
// call has come for its idle time.
class SearchService : public QObject {
    Q_OBJECT
public:
    explicit SearchService(int idleMilliseconds, QObject *parent = nullptr);

    // No answer for anything that is no conversion.
    QList<IdentifiedAnswer> answer(const QStringList &terms);
    std::optional<IdentifiedAnswer> answerOfId(const QString &id);
    // The pair a query's first answer converts, for opening the window.
    std::optional<SearchPair> firstPair(const QStringList &terms);

    // Every call counts as use: the idle time starts again.
    void used();

signals:
    void idleTimeReached();

private:
    SearchContext readContext() const;
    // The past days the pairs ask for; `busy` says why there are none when
    // another program held the store past its busy timeout.
    struct PastDays {
        HistorySnapshot history;
        QString busy;
    };
    PastDays historyFor(const QList<SearchPair> &pairs) const;
    IdentifiedAnswer identified(const SearchPair &pair, const SearchContext &context,
                                const PastDays &days) const;

    // Open between queries that come close together, closed once they stop,
    // so that an idle provider holds no database cache.
    mutable std::optional<HistoryStore> history_;
    // The settings as last read, with the file's version and the day then.
    struct SettingsRead {
        std::optional<FileVersion> version;
        QDate day;
        RateSources sources;
        StoredSettings stored;
    };
    mutable std::optional<SettingsRead> settings_;
    QTimer idle_;
    QTimer rest_;
};

} // namespace solvano::search
