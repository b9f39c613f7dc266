// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <functional>
#include <utility>

// The download buffer: the memory a document's body is appended to before
// its lines go to the line store. Every allocation it makes goes through one place, which
// throws std::bad_alloc when memory runs out, so running out is an error the
// HTTP client reports rather than an end; a test can make that place fail on
// purpose without exhausting the machine.
namespace solvano {

class DownloadBuffer {
public:
    DownloadBuffer() = default;
    explicit DownloadBuffer(QByteArray bytes) : bytes_(std::move(bytes)) {}

    qsizetype size() const { return bytes_.size(); }
    bool isEmpty() const { return bytes_.isEmpty(); }
    const QByteArray &bytes() const { return bytes_; }

    // Moves the bytes out (to the line store) and leaves the buffer empty.
    QByteArray take() { return std::exchange(bytes_, QByteArray()); }
    void clear() { bytes_.clear(); }

    // Room for `total` bytes in all, so that filling it reallocates nothing.
    // Throws std::bad_alloc.
    void reserve(qsizetype total);

    // Lengthens the buffer by `count` bytes and returns where they start, for
    // the caller to fill. When it must grow it doubles, but never beyond
    // `capacityCeiling` (unless the bytes themselves need more). Throws
    // std::bad_alloc.
    char *extend(qsizetype count, qsizetype capacityCeiling);

    // Shortens the buffer to `size` bytes (after a short read).
    void truncate(qsizetype size) { bytes_.truncate(size); }

    // Test only: while set, every allocation first asks the hook with the
    // capacity wanted; false makes that allocation fail with std::bad_alloc.
    using AllocationHook = std::function<bool(qsizetype capacity)>;
    static void setAllocationHookForTesting(AllocationHook hook);

private:
    void allocate(qsizetype capacity);

    QByteArray bytes_;
};

} // namespace solvano
