// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/downloadbuffer.h"

#include "platform/hugepages.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace solvano {
namespace {

// Below this the buffer grows by at least this much, so a body that arrives
// in small pieces does not reallocate for each of them.
constexpr qsizetype minimumGrowth = 64 * 1024;

DownloadBuffer::AllocationHook &allocationHook() {
    static DownloadBuffer::AllocationHook hook;
    return hook;
}

} // namespace

void DownloadBuffer::setAllocationHookForTesting(AllocationHook hook) {
    allocationHook() = std::move(hook);
}

// The one place the buffer allocates. QByteArray itself throws std::bad_alloc
// when the allocation fails.
void DownloadBuffer::allocate(qsizetype capacity) {
    if (allocationHook() && !allocationHook()(capacity))
        throw std::bad_alloc();
    // Fresh memory, advised before anything touches it: copying into it and
    // filling it then costs a page fault per 2 MB rather than per 4 KB, which
    // realloc() cannot offer.
    QByteArray grown;
    grown.reserve(capacity);
    adviseHugePages(grown.data(), static_cast<std::size_t>(capacity));
    if (!bytes_.isEmpty()) {
        grown.resize(bytes_.size());
        std::memcpy(grown.data(), bytes_.constData(), static_cast<std::size_t>(bytes_.size()));
    }
    bytes_ = std::move(grown);
}

void DownloadBuffer::reserve(qsizetype total) {
    if (total > bytes_.capacity())
        allocate(total);
}

char *DownloadBuffer::extend(qsizetype count, qsizetype capacityCeiling) {
    const qsizetype oldSize = bytes_.size();
    const qsizetype needed = oldSize + count;
    if (needed > bytes_.capacity()) {
        const qsizetype doubled = std::max(2 * bytes_.capacity(), oldSize + minimumGrowth);
        allocate(std::max(needed, std::min(doubled, capacityCeiling)));
    }
    bytes_.resize(needed);
    return bytes_.data() + oldSize;
}

} // namespace solvano
