// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace solvano {

// Asks the kernel to back a large, freshly allocated and still untouched
// buffer with huge pages, so that filling it costs one page fault per 2 MB
// instead of one per 4 KB (a 100 MB document otherwise spends most of its
// time in page faults). Only a hint: it does nothing for small buffers or
// where the system does not offer it.
void adviseHugePages(void *data, std::size_t size);

} // namespace solvano
