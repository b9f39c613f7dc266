// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/linesplit.h"

#include <cstring>

namespace solvano {

std::size_t maxLineCount(QByteArrayView bytes) {
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    std::size_t breaks = 0;
#if defined(__SSE2__)
    // Each compare gives -1 per hit; the per-byte counters are summed before
    // they can wrap.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i counters = _mm_setzero_si128();
        for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(block, cr));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(block, lf));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        breaks += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                  static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; p != end; ++p)
        breaks += (*p == '\r' || *p == '\n');
    return breaks + 1;
}

QByteArrayView lineText(QByteArrayView line) {
    // The text holds no CR or LF, so whatever of them ends the range is the break.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (const void *nul = std::memchr(line.data(), '\0', static_cast<std::size_t>(line.size())))
        line.truncate(static_cast<const char *>(nul) - line.data());
    return line;
}

} // namespace solvano
