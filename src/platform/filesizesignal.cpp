// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filesizesignal.h"

#include <csignal>

namespace solvano {

void ignoreFileSizeSignal() {
    // The braces zero every field, so sa_flags is 0 and no stray flag reaches sigaction().
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace solvano
