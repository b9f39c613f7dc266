/*
 * Keeps the documents' bytes whole and serves lines as spans into them; a replaced line's span
 * points at a separately held text instead, and clear() drops spans and texts together.
 */
#include "core/linestore.h"

namespace solvano {

void LineStore::clear() {
    spans_.clear();
    rewritten_.clear();
    documents_.clear();
}

void LineStore::append(QByteArray document) {
    if (document.isEmpty())
        return;
    // Splitting comes before the move: the spans point into the heap bytes, which the move hands
    // to documents_ without relocating them.
    splitLines(document, spans_);
    documents_.push_back(std::move(document));
}

int LineStore::count() const {
    return static_cast<int>(spans_.size());
}

QByteArrayView LineStore::lineView(int index) const {
    if (index < 0 || index >= count())
        return {};
    const LineSpan &span = spans_[static_cast<std::size_t>(index)];
    return QByteArrayView(span.begin, span.length);
}

QByteArray LineStore::line(int index) const {
    return lineView(index).toByteArray();
}

void LineStore::setLine(int index, const QByteArray &text) {
    if (index < 0 || index >= count())
        return;
    const QByteArray &kept = rewritten_.emplace_back(text);
    spans_[static_cast<std::size_t>(index)] = {kept.constData(), kept.size()};
}

} // namespace solvano
