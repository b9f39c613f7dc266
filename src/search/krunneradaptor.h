// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/krunnertypes.h"

#include <QDBusAbstractAdaptor>
#include <QList>
#include <QString>

namespace solvano::search {

class SearchService;
class WindowOpener;

// KRunner's D-Bus runner interface: matches for a query, and two actions on
// each, copy (also Enter) and open the "Rates over time" window. Copying
// hands the converted amount to Klipper; without Klipper it opens the window.
class KRunnerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    KRunnerAdaptor(QObject *parent, SearchService &service, WindowOpener &opener);

public slots:
    QList<RunnerAction> Actions();
    QList<RunnerMatch> Match(const QString &query);
    void Run(const QString &matchId, const QString &actionId);

private:
    void copyOrOpen(const QString &matchId);

    SearchService &service_;
    WindowOpener &opener_;
};

} // namespace solvano::search
