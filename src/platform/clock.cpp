// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

namespace solvano {
namespace {

// Answers with the system's time unless a test has stored a function here; today() goes through
// currentTime() and so follows the same clock.
std::function<QDateTime()> &testClock() {
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime currentTime() {
    return testClock() ? testClock()() : QDateTime::currentDateTime();
}

QDate today() {
    return currentTime().toLocalTime().date();
}

void setClockForTesting(std::function<QDateTime()> clock) {
    testClock() = std::move(clock);
}

} // namespace solvano
