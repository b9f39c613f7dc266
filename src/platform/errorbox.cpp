/*
 * Passes what a handler throws, as one message, to the installed reporter, or to stderr while none
 * is set.
 */
#include "platform/errorbox.h"

#include "platform/errors.h"

#include <cstdio>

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
        // Caught ahead of its base std::exception, so the QString message is used as it is, not
        // decoded from what().
        reportError(error.message());
    } catch (const std::exception &error) {
        reportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
}

} // namespace solvano
