// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errorreport.h"

#include "platform/errors.h"

#include <cstdio>
#include <new>

namespace solvano {
namespace {

ErrorReporter &reporter() {
    static ErrorReporter fn;
    return fn;
}

} // namespace

void setErrorReporter(ErrorReporter fn) {
    reporter() = std::move(fn);
}

void reportError(const QString &message) {
    if (reporter())
        reporter()(message);
    else
        std::fprintf(stderr, "solvano: %s\n", qPrintable(message));
}

QString errorMessage(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error &error) {
        return error.message();
    } catch (const std::bad_alloc &) {
        // Running out of memory is an error like any other: the program runs
        // on with what was already written.
        return QStringLiteral("Out of memory");
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void guarded(const std::function<void()> &handler) {
    try {
        handler();
    } catch (...) {
        reportError(errorMessage(std::current_exception()));
    }
}

} // namespace solvano
