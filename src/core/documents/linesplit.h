// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Splitting a byte buffer into lines. A line ends at CR, LF or CR LF; a
// break at the very end starts no further line; an empty buffer has none.
namespace solvano {

// Calls onLineStart(offset) with the offset of each line's first byte, in
// order. Only CR and LF bytes stop the scan, so ordinary text costs one
// vector compare per 16 bytes.
template <typename OnLineStart>
void forEachLineStart(QByteArrayView bytes, OnLineStart onLineStart) {
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    if (begin == end)
        return;
    onLineStart(qsizetype(0));
    const char *lfOfCrLf = nullptr;
    auto lineBreak = [&](const char *at) {
        if (at == lfOfCrLf)
            return;
        if (*at == '\r' && at + 1 != end && at[1] == '\n')
            lfOfCrLf = ++at;
        if (at + 1 != end)
            onLineStart(at + 1 - begin);
    };

    const char *p = begin;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        unsigned hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        while (hits) {
            lineBreak(p + __builtin_ctz(hits));
            hits &= hits - 1;
        }
    }
#endif
    for (; p != end; ++p) {
        if (*p == '\r' || *p == '\n')
            lineBreak(p);
    }
}

// An upper bound on the number of lines: one more than the CR and LF bytes.
std::size_t maxLineCount(QByteArrayView bytes);

// A line's text from the bytes between its start and the next line's start
// (or the end of the buffer): its break removed, cut at the first NUL.
QByteArrayView lineText(QByteArrayView startToNextLine);

} // namespace solvano
