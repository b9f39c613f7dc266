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

void guarded(const std::function<void()> &handler) {
    try {
        handler();
    } catch (const Error &error) {
        reportError(error.message());
    } catch (const std::bad_alloc &) {
        // Running out of memory is an error like any other: the program runs
        // on with what was already written.
        reportError(QStringLiteral("Out of memory"));
    } catch (const std::exception &error) {
        reportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
}

} // namespace solvano
