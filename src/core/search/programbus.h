// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a running Solvano is reached on the session bus: it owns its
// application id's name there and shows the "Rates over time" window on a
// conversion when asked, so that `solvano show` and the desktop's search
// open it in the running program instead of starting a second one.
namespace solvano::programbus {

inline constexpr const char *kPath = "/org/example/solvano";
inline constexpr const char *kInterface = "org.example.solvano.RatesOverTime";
// Show(amount with a dot, from code, to code, day as YYYY-MM-DD or "" for today)
// answers kShownAnswer once the window shows the conversion: a caller trusts
// no other answer, since any program may own the name.
inline constexpr const char *kShowMethod = "Show";
inline constexpr const char *kShownAnswer = "shown";

} // namespace solvano::programbus
