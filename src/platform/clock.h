// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

// The program's one clock: the settings load, the ECB's calendar and the
// automatic refresh all read it, so a test that sets it sets it for all.
namespace solvano {

QDateTime currentTime();
QDate today(); // the day of currentTime() in local time

void setClockForTesting(std::function<QDateTime()> clock); // empty restores the real clock

} // namespace solvano
