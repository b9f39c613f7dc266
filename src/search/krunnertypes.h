// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// The structures of KRunner's D-Bus runner interface.
namespace solvano::search {

// An action offered on every match: (id, text, icon name).
struct RunnerAction {
    QString id;
    QString text;
    QString iconName;
};

// One match: (id, text, icon name, category relevance, relevance, properties).
struct RunnerMatch {
    QString id;
    QString text;
    QString iconName;
    int categoryRelevance = 0;
    double relevance = 0;
    QVariantMap properties;
};

QDBusArgument &operator<<(QDBusArgument &argument, const RunnerAction &action);
const QDBusArgument &operator>>(const QDBusArgument &argument, RunnerAction &action);
QDBusArgument &operator<<(QDBusArgument &argument, const RunnerMatch &match);
const QDBusArgument &operator>>(const QDBusArgument &argument, RunnerMatch &match);

void registerRunnerTypes();

} // namespace solvano::search

Q_DECLARE_METATYPE(solvano::search::RunnerAction)
Q_DECLARE_METATYPE(solvano::search::RunnerMatch)
