// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hugepages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace solvano {

// Rounds the buffer inwards to 2 MB boundaries and advises the kernel about the whole huge pages
// inside it.
void adviseHugePages([[maybe_unused]] void *data, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePage = 2 * 1024 * 1024;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // A buffer from 1 MB to 7 MB gives 2 MB to 6 MB.
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(hugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#endif
}

} // namespace solvano
