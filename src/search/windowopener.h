// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/search/searchanswers.h"

#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

class QSocketNotifier;

namespace solvano::search {

// Opens Solvano's "Rates over time" window on a pair, an amount and a day:
// runs `solvano show`, which hands it to a running Solvano or starts one.
// The program is started with an argument list, never through a shell.
//
// One `solvano show` at a time: while one runs, a request for the same
// conversion joins it and any other waits, only the latest of those being
// kept, so that however many come while one runs, one more process starts
// after it. The one running counts as done once it has ended, once a
// program took Solvano's name on the session bus (it became the running
// Solvano, which the next one reaches), or after `settle`, whatever it does
// then.
class WindowOpener : public QObject {
    Q_OBJECT
public:
    explicit WindowOpener(QString program,
                          std::chrono::milliseconds settle = std::chrono::seconds(10),
                          QObject *parent = nullptr);
    ~WindowOpener() override;

    void open(const SearchPair &pair);
    // A process runs or a request waits.
    bool busy() const { return running_.has_value(); }

private:
    void start(const SearchPair &pair);
    void done();
    void forgetProcess();

    QString program_;
    std::chrono::milliseconds settleTime_;
    std::optional<SearchPair> running_;
    std::optional<SearchPair> waiting_;
    QSocketNotifier *ended_ = nullptr; // on the running process's pidfd
    int pidfd_ = -1;
    QTimer settle_;
    QDBusServiceWatcher nameTaken_;
};

} // namespace solvano::search
