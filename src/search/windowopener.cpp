// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/windowopener.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSocketNotifier>
#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace solvano::search {

WindowOpener::WindowOpener(QString program, std::chrono::milliseconds settle, QObject *parent)
    : QObject(parent), program_(std::move(program)), settleTime_(settle),
      nameTaken_(QStringLiteral(SOLVANO_APP_ID), QDBusConnection::sessionBus(),
                 QDBusServiceWatcher::WatchForRegistration) {
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &WindowOpener::done);
    connect(&nameTaken_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (running_)
            done();
    });
}

WindowOpener::~WindowOpener() {
    forgetProcess();
}

void WindowOpener::forgetProcess() {
    if (ended_) {
        // It may be the notifier whose signal runs now.
        ended_->setEnabled(false);
        ended_->deleteLater();
        ended_ = nullptr;
    }
    if (pidfd_ >= 0) {
        ::close(pidfd_);
        pidfd_ = -1;
    }
}

void WindowOpener::open(const SearchPair &pair) {
    if (!running_) {
        start(pair);
        return;
    }
    if (*running_ != pair)
        waiting_ = pair;
}

void WindowOpener::start(const SearchPair &pair) {
    QStringList arguments{QStringLiteral("show"), pair.amount, pair.from, pair.to};
    if (pair.day)
        arguments << QStringLiteral("--on=") + pair.day->toString(Qt::ISODate);
    qint64 pid = 0;
    running_ = pair;
    if (!QProcess::startDetached(program_, arguments, QString(), &pid) || pid <= 0) {
        running_.reset(); // nothing started: the next request tries again
        return;
    }
    settle_.start(settleTime_);
    // The started process is no child of ours (it outlives this program):
    // a pidfd tells when it ends. Without one the settle time decides.
    pidfd_ = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (pidfd_ < 0) {
        if (errno == ESRCH) // already gone
            settle_.start(0);
        return;
    }
    ended_ = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
    connect(ended_, &QSocketNotifier::activated, this, &WindowOpener::done);
}

void WindowOpener::done() {
    settle_.stop();
    forgetProcess();
    running_.reset();
    if (waiting_) {
        const SearchPair next = *waiting_;
        waiting_.reset();
        start(next);
    }
}

} // namespace solvano::search
