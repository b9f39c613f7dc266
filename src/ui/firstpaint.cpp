// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/firstpaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <utility>

namespace solvano::ui {
namespace {

// Runs a one-time action after a window's first paint. A filter object on the window waits for the
// paint event, detaches itself, queues the action with a zero timer and deletes itself later.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget *window, std::function<void()> action)
        : QObject(window), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            // Detached before the action is moved out, so that a second paint cannot queue the
            // emptied function.
            watched->removeEventFilter(this);
            // After the paint has reached the screen, not inside it.
            QTimer::singleShot(0, parent(), std::move(action_));
            // The object is still inside its own eventFilter, so a direct delete would be too
            // early.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void afterFirstPaint(QWidget *window, std::function<void()> action) {
    window->installEventFilter(new FirstPaintWatcher(window, std::move(action)));
}

void quitAfterFirstPaint(QWidget *window) {
    afterFirstPaint(window, [] {
        std::puts("shown");
        std::fflush(stdout);
        QApplication::quit();
    });
}

} // namespace solvano::ui
