#include "core/linesplit.h"

#include "platform/hugepages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace solvano {
namespace {

// Walks the buffer once and only stops at the three bytes that matter (CR, LF
// and NUL), so ordinary text costs a vector compare per 16 bytes.
class Splitter {
public:
    Splitter(const char *begin, std::vector<LineSpan> &lines) : lineStart_(begin), lines_(lines) {}

    void special(const char *at) {
        switch (*at) {
        case '\0':
            if (!cut_)
                cut_ = at;
            return;
        case '\n':
            if (at == lfAfterCr_) {
                lineStart_ = at + 1;
                return;
            }
            break;
        default: // CR
            lfAfterCr_ = at + 1;
            break;
        }
        endLine(at);
        lineStart_ = at + 1;
    }

    void finish(const char *end) {
        if (lineStart_ != end)
            endLine(end);
    }

private:
    void endLine(const char *at) {
        const char *stop = cut_ ? cut_ : at;
        lines_.push_back({lineStart_, stop - lineStart_});
        cut_ = nullptr;
    }

    const char *lineStart_;
    const char *cut_ = nullptr;
    const char *lfAfterCr_ = nullptr;
    std::vector<LineSpan> &lines_;
};

inline bool isSpecial(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

// An upper bound on the number of lines: one more than the CR and LF bytes.
std::size_t maxLines(QByteArrayView bytes) {
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    std::size_t breaks = 0;
#if defined(__SSE2__)
    // Each compare gives -1 per hit; per-byte counters are summed before they
    // can wrap.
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

// Room for every line up front: growing a vector of millions of spans would
// copy it several times and touch far more fresh memory.
void reserveFor(QByteArrayView bytes, std::vector<LineSpan> &lines) {
    const std::size_t needed = lines.size() + maxLines(bytes);
    if (needed <= lines.capacity())
        return;
    lines.reserve(needed);
    adviseHugePages(lines.data() + lines.size(), (needed - lines.size()) * sizeof(LineSpan));
}

} // namespace

void splitLines(QByteArrayView bytes, std::vector<LineSpan> &lines) {
    reserveFor(bytes, lines);
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    Splitter splitter(p, lines);

#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                         _mm_cmpeq_epi8(block, nul));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        while (mask) {
            splitter.special(p + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; p != end; ++p) {
        if (isSpecial(*p))
            splitter.special(p);
    }
    splitter.finish(end);
}

} // namespace solvano
