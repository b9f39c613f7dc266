// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>

// The two system values the program reads, where the original platform keeps
// them: the user's locale (on the first run) and the display resolution. The
// registry stand-in answers these from the running system.
namespace solvano::systemkeys {

inline constexpr QLatin1String kInternationalKey{"Control Panel\\International"}; // current user
inline constexpr QLatin1String kLocaleValue{"Locale"};
inline constexpr QLatin1String kResolutionKey{"Config\\0001\\Display\\Settings"}; // local machine
inline constexpr QLatin1String kResolutionValue{"Resolution"};

} // namespace solvano::systemkeys
