// SPDX-License-Identifier: GPL-3.0-or-later
#include "download_wait.h"

#include "platform/errors.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <utility>

namespace solvano::test {
namespace {

// Shared with the completion, which may outlive the wait: a second call,
// however late, still finds it and fails the test that is running then.
struct Wait {
    bool insideStart = true;
    int calls = 0;
    std::exception_ptr failure;
    // Becomes null when the loop on the waiting function's stack is destroyed, so a late
    // completion has no dead loop to quit.
    QPointer<QEventLoop> loop;
};

} // namespace

std::exception_ptr downloadAndWait(HttpClient &client, std::chrono::milliseconds bound) {
    const auto wait = std::make_shared<Wait>();
    client.start([wait](std::exception_ptr failure) {
        ++wait->calls;
        if (wait->insideStart)
            ADD_FAILURE() << "the download's completion ran inside start()";
        // A repeated call leaves the first outcome in place and quits nothing.
        if (wait->calls > 1) {
            ADD_FAILURE() << "the download's completion ran " << wait->calls << " times";
            return;
        }
        wait->failure = std::move(failure);
        if (wait->loop)
            wait->loop->quit();
    });
    wait->insideStart = false;

    // Skipped when the completion already ran inside start(): its quit() had no loop to reach, so
    // exec() would sit out the whole bound.
    if (wait->calls == 0) {
        QEventLoop loop;
        wait->loop = &loop;
        // With the loop as context object, the timer is dropped if the loop is destroyed first.
        QTimer::singleShot(bound, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Still zero means the timer ended the loop, not the completion.
    if (wait->calls == 0) {
        client.abort();
        ADD_FAILURE() << "the download did not end within " << bound.count() << " ms";
        return std::make_exception_ptr(std::runtime_error("the download did not end"));
    }
    return wait->failure;
}

QString failureMessage(const std::exception_ptr &failure) {
    if (!failure)
        return {};
    // An exception_ptr can't be inspected directly, so it is rethrown and sorted by type here.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("an exception of an unknown type");
    }
}

} // namespace solvano::test
