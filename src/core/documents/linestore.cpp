// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/linestore.h"

#include "core/documents/linesplit.h"
#include "platform/hugepages.h"

#include <algorithm>
#include <limits>

namespace solvano {

// The segments point into documents_ and number the entries of starts_, and rewritten_ is keyed by
// line index, so all four are emptied together; a rewrite left behind would replace a line of the
// next document.
void LineStore::clear() {
    rewritten_.clear();
    starts_.clear();
    segments_.clear();
    documents_.clear();
}

void LineStore::append(QByteArray document) {
    if (document.isEmpty())
        return;
    // Room for every start up front: growing a vector of millions of them
    // would copy it several times and touch far more fresh memory.
    const std::size_t needed = starts_.size() + maxLineCount(document);
    // maxLineCount() never falls short, so the push_backs below cannot move the buffer away from
    // the range advised here.
    if (needed > starts_.capacity()) {
        starts_.reserve(needed);
        adviseHugePages(starts_.data() + starts_.size(),
                        (needed - starts_.size()) * sizeof(std::uint32_t));
    }

    // QByteArray's heap data stays where it is when the array object moves.
    const std::size_t documentIndex = documents_.size();
    const char *const data = documents_.emplace_back(std::move(document)).constData();
    // Each document opens its own segment, even a small one; count() is the index its first line
    // is about to get.
    segments_.push_back({count(), documentIndex, data});
    forEachLineStart(documents_.back(), [&](qsizetype offset) {
        const char *start = data + offset;
        constexpr auto maxOffset = std::numeric_limits<std::uint32_t>::max();
        // A line starting at byte 4,294,967,296 is one past the largest offset, so it opens a
        // segment based on itself and is stored as 0.
        if (static_cast<std::uint64_t>(start - segments_.back().base) > maxOffset)
            segments_.push_back({count(), documentIndex, start});
        starts_.push_back(static_cast<std::uint32_t>(start - segments_.back().base));
    });
}

int LineStore::count() const {
    return static_cast<int>(starts_.size());
}

const LineStore::Segment &LineStore::segmentOf(int index) const {
    if (segments_.size() == 1)
        return segments_.front();
    const auto after =
        std::upper_bound(segments_.begin(), segments_.end(), index,
                         [](int line, const Segment &segment) { return line < segment.firstLine; });
    return *(after - 1);
}

const char *LineStore::startOf(const Segment &segment, int index) const {
    return segment.base + starts_[static_cast<std::size_t>(index)];
}

QByteArrayView LineStore::lineView(int index) const {
    if (index < 0 || index >= count())
        return {};
    // A rewritten line is returned whole, without the cut at a break or NUL that lineText() makes.
    if (!rewritten_.empty()) {
        const auto found = rewritten_.find(index);
        if (found != rewritten_.end())
            return found->second;
    }
    const Segment &segment = segmentOf(index);
    const QByteArray &document = documents_[segment.document];
    const char *const start = startOf(segment, index);
    const char *next = document.constData() + document.size();
    // The next start bounds this line only within the same document; another document's start lies
    // in another buffer. The following line may sit in a later segment, so its own base is used.
    if (index + 1 < count()) {
        const Segment &following = segmentOf(index + 1);
        if (following.document == segment.document)
            next = startOf(following, index + 1);
    }
    return lineText(QByteArrayView(start, next - start));
}

QByteArray LineStore::line(int index) const {
    return lineView(index).toByteArray();
}

void LineStore::setLine(int index, const QByteArray &text) {
    if (index < 0 || index >= count())
        return;
    // The document's bytes stay untouched; a second rewrite of a line replaces the first.
    rewritten_.insert_or_assign(index, text);
}

} // namespace solvano
