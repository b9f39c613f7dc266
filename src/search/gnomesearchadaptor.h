// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractAdaptor>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace solvano::search {

class SearchService;
class WindowOpener;

// GNOME Shell's search provider interface: the overview asks on every
// keystroke, shows what GetResultMetas describes, copies a result's
// clipboardText by itself, and activates a result or the whole search.
class GnomeSearchAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    GnomeSearchAdaptor(QObject *parent, SearchService &service, WindowOpener &opener);

public slots:
    QStringList GetInitialResultSet(const QStringList &terms);
    QStringList GetSubsearchResultSet(const QStringList &previousResults, const QStringList &terms);
    QList<QVariantMap> GetResultMetas(const QStringList &identifiers);
    void ActivateResult(const QString &identifier, const QStringList &terms, uint timestamp);
    void LaunchSearch(const QStringList &terms, uint timestamp);

private:
    SearchService &service_;
    WindowOpener &opener_;
};

} // namespace solvano::search
