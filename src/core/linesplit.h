#pragma once

#include <QByteArrayView>
#include <vector>

namespace solvano {

// One line of a byte buffer: where it starts and how many bytes it keeps
// (the bytes before the break, or before the first NUL if one comes earlier).
struct LineSpan {
    const char *begin;
    qsizetype length;
};

// Appends the lines of `bytes` to `lines`. A line ends at CR, LF or CR LF; a
// break at the very end adds no empty line; an empty buffer adds none.
void splitLines(QByteArrayView bytes, std::vector<LineSpan> &lines);

} // namespace solvano
