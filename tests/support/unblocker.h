// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace solvano::test {

// Bounds a test that must not wait on a named pipe or a terminal: unless it
// is destroyed first, from `bound` on it runs `release` every few
// milliseconds (open the pipe's other end, type a line into the terminal),
// which lets each blocked open() or read() return, and remembers that it
// had to.
class Unblocker {
public:
    Unblocker(std::function<void()> release, std::chrono::milliseconds bound)
        : thread_([this, release = std::move(release), bound] {
              std::unique_lock lock(mutex_);
              auto wait = bound;
              while (!done_.wait_for(lock, wait, [this] { return finished_; })) {
                  fired_ = true;
                  release();
                  wait = std::chrono::milliseconds(20);
              }
          }) {}

    ~Unblocker() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

    Unblocker(const Unblocker &) = delete;
    Unblocker &operator=(const Unblocker &) = delete;

    bool fired() const { return fired_; }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_; // last: starts once the members above exist
};

} // namespace solvano::test
