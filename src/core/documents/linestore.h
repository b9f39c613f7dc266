// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A downloaded document held as lines of bytes (one byte, one Latin-1
// character). The text is kept once; a line is found by its start.
namespace solvano {

class LineStore {
public:
    void clear();

    // Splits at CR, LF or CR LF; a NUL cuts its line; no empty line after a
    // final break; an empty document adds no line.
    void append(QByteArray document);

    int count() const;
    QByteArray line(int index) const;                // empty beyond the last
    void setLine(int index, const QByteArray &text); // ignored beyond the last

    // The same bytes as line() without a copy; valid until the store changes.
    QByteArrayView lineView(int index) const;

private:
    // Line starts are 32-bit offsets from their segment's base, four bytes a
    // line; a document past 4 GiB simply gets further segments.
    struct Segment {
        int firstLine;
        std::size_t document;
        const char *base;
    };
    const Segment &segmentOf(int index) const;
    const char *startOf(const Segment &segment, int index) const;

    std::vector<QByteArray> documents_;
    std::vector<Segment> segments_;
    std::vector<std::uint32_t> starts_;
    std::unordered_map<int, QByteArray> rewritten_;
};

} // namespace solvano
