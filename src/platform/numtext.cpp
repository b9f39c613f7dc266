// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/numtext.h"

#include "platform/errors.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace solvano {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "number texts assume the x87 80-bit long double");

bool isBlank(char16_t c) {
    return c == u' ';
}
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

[[noreturn]] void throwNotFloat(const QString &text) {
    throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

[[noreturn]] void throwNotInt(const QString &text) {
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// Parses a validated mantissa and exponent, written in the C form into buf, with from_chars.
// from_chars reports both overflow and underflow as out of range; `magnitude` (the decimal
// exponent of the leading digit, plus one) tells them apart.
long double fromCanonical(const char *buf, std::size_t len, long magnitude, bool negative,
                          const QString &text) {
    long double value = 0;
    const auto [end, ec] = std::from_chars(buf, buf + len, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            throwNotFloat(text);
        value = 0; // too small for long double: no error, like the FPU's masked underflow
    } else if (ec != std::errc() || end != buf + len) {
        throwNotFloat(text);
    }
    return negative ? -value : value;
}

// Digit counts in the canonical copy are bounded by the text length; exponent values are
// clamped so that an absurd exponent cannot overflow the magnitude estimate.
constexpr long exponentClamp = 100000000;

// The decimal form of a finite value: 0.d1d2...dn x 10^exponent, at most 18 digits, no
// trailing zeros; count 0 is zero.
struct Decimal {
    bool negative = false;
    int count = 0;
    int exponent = 0;
    char digits[18] = {};
};

Decimal toDecimal(long double value) {
    Decimal d;
    d.negative = value < 0;
    if (value == 0)
        return d;
    // "d.ddddddddddddddddde[+-]x": the first 18 significant digits, rounded exactly.
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 17);
    const char *p = buf;
    if (*p == '-')
        ++p;
    d.digits[0] = *p++;
    ++p; // the point
    for (int i = 1; i < 18; ++i)
        d.digits[i] = *p++;
    ++p; // 'e'
    const bool negExp = *p == '-';
    ++p;
    int e = 0;
    for (; p < res.ptr; ++p)
        e = e * 10 + (*p - '0');
    d.exponent = (negExp ? -e : e) + 1;
    d.count = 18;
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

// Keeps `keep` digits, halves away from zero: digit keep + 1 decides alone, since the dropped
// digits are at least half exactly when it is 5 or more.
void roundDigits(Decimal &d, int keep) {
    if (keep >= d.count)
        return;
    if (keep < 0) {
        d.count = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        if (i < 0) {
            d.digits[0] = '1';
            d.count = 1;
            ++d.exponent;
            return;
        }
        ++d.digits[i];
        d.count = i + 1;
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
}

// Fixed-size output: the longest text is a fixed form with 14 digits before the point and 18
// decimals.
class Out {
public:
    void put(char16_t c) { buf_[len_++] = c; }
    void put(char c) { buf_[len_++] = char16_t(c); }
    void put(const char *s) {
        while (*s)
            put(*s++);
    }
    void putInt(int v) {
        if (v < 0) {
            put('-');
            v = -v;
        }
        char tmp[12];
        int n = 0;
        do {
            tmp[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        while (n)
            put(tmp[--n]);
    }
    QString str() const { return QString(reinterpret_cast<const QChar *>(buf_), len_); }

private:
    char16_t buf_[64];
    qsizetype len_ = 0;
};

QString nonFinite(long double value) {
    if (value != value)
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// d1,d2...dnE<exponent>: the exponent form of both formats.
void putExponentForm(Out &out, const Decimal &d, char16_t sep) {
    if (d.negative)
        out.put('-');
    out.put(d.digits[0]);
    if (d.count > 1) {
        out.put(sep);
        for (int i = 1; i < d.count; ++i)
            out.put(d.digits[i]);
    }
    out.put('E');
    out.putInt(d.exponent - 1);
}

bool isFinite(long double value) {
    return value == value && value - value == 0;
}

// The range of the text without its leading and trailing blanks.
std::pair<qsizetype, qsizetype> withoutBlanks(const char16_t *s, qsizetype size) {
    qsizetype begin = 0;
    qsizetype end = size;
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return {begin, end};
}

} // namespace

bool convertsToFloat(const QString &text, QChar decimalSeparator) {
    try {
        strToFloat(text, decimalSeparator);
        return true;
    } catch (const ConvertError &) {
        return false;
    }
}

long double strToFloat(const QString &text, QChar decimalSeparator) {
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const auto [begin, end] = withoutBlanks(s, text.size());
    if (begin == end)
        throwNotFloat(text);

    // The canonical copy: digits, '.', 'e', exponent sign; never longer than the text.
    char stackBuf[128];
    std::unique_ptr<char[]> heapBuf;
    char *buf = stackBuf;
    if (end - begin + 2 > qsizetype(sizeof stackBuf)) {
        heapBuf.reset(new char[end - begin + 2]);
        buf = heapBuf.get();
    }
    std::size_t len = 0;

    qsizetype i = begin;
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-') {
        negative = s[i] == u'-';
        ++i;
    }
    const char16_t sep = decimalSeparator.unicode();
    long intDigits = 0;        // significant digits before the separator
    long leadingFracZeros = 0; // zeros after the separator before the first nonzero digit
    bool seenNonZero = false;
    bool anyDigit = false;
    for (; i < end && isDigit(s[i]); ++i) {
        anyDigit = true;
        seenNonZero = seenNonZero || s[i] != u'0';
        if (seenNonZero)
            ++intDigits;
        buf[len++] = char(s[i]);
    }
    bool separator = false;
    if (i < end && s[i] == sep) {
        separator = true;
        buf[len++] = '.';
        ++i;
        for (; i < end && isDigit(s[i]); ++i) {
            anyDigit = true;
            if (!seenNonZero && s[i] == u'0')
                ++leadingFracZeros;
            seenNonZero = seenNonZero || s[i] != u'0';
            buf[len++] = char(s[i]);
        }
    }
    if (!anyDigit && !separator)
        throwNotFloat(text);

    long exponent = 0;
    if (i < end && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        buf[len++] = 'e';
        bool negExp = false;
        if (i < end && (s[i] == u'+' || s[i] == u'-')) {
            negExp = s[i] == u'-';
            buf[len++] = char(s[i]);
            ++i;
        }
        if (i == end || !isDigit(s[i]))
            throwNotFloat(text);
        for (; i < end && isDigit(s[i]); ++i) {
            exponent = std::min(exponent * 10 + (s[i] - u'0'), exponentClamp);
            buf[len++] = char(s[i]);
        }
        if (negExp)
            exponent = -exponent;
    }
    if (i != end)
        throwNotFloat(text);

    // A lone separator (with or without sign or exponent) is zero.
    if (!anyDigit || !seenNonZero)
        return negative ? -0.0L : 0.0L;
    const long magnitude = (intDigits > 0 ? intDigits : -leadingFracZeros) + exponent;
    return fromCanonical(buf, len, magnitude, negative, text);
}

int strToInt(const QString &text) {
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const auto [begin, end] = withoutBlanks(s, text.size());
    qsizetype i = begin;
    bool negative = false;
    if (i < end && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == end)
        throwNotInt(text);
    const std::int64_t limit = negative ? std::int64_t(1) << 31 : (std::int64_t(1) << 31) - 1;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (!isDigit(s[i]))
            throwNotInt(text);
        value = value * 10 + (s[i] - u'0');
        if (value > limit)
            throwNotInt(text);
    }
    return int(negative ? -value : value);
}

QString formatFixed(long double value, int decimals, QChar decimalSeparator) {
    if (!isFinite(value))
        return nonFinite(value);
    decimals = std::clamp(decimals, 0, 18);
    Decimal d = toDecimal(value);
    if (d.count > 0)
        roundDigits(d, std::min(14, d.exponent + decimals));
    Out out;
    if (d.count > 0 && d.exponent > 14) {
        putExponentForm(out, d, decimalSeparator.unicode());
        return out.str();
    }
    if (d.count == 0) {
        d.negative = false;
        d.exponent = 0;
    }
    if (d.negative)
        out.put('-');
    if (d.exponent <= 0) {
        out.put('0');
    } else {
        for (int i = 0; i < d.exponent; ++i)
            out.put(i < d.count ? d.digits[i] : '0');
    }
    if (decimals > 0) {
        out.put(decimalSeparator.unicode());
        for (int j = 0; j < decimals; ++j) {
            const int pos = d.exponent + j;
            out.put(pos >= 0 && pos < d.count ? d.digits[pos] : '0');
        }
    }
    return out.str();
}

QString formatGeneral(long double value, QChar decimalSeparator) {
    if (!isFinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(value);
    roundDigits(d, 15);
    if (d.count == 0)
        return QStringLiteral("0");
    Out out;
    const char16_t sep = decimalSeparator.unicode();
    if (d.exponent > 15 || d.exponent < -3) {
        putExponentForm(out, d, sep);
        return out.str();
    }
    if (d.negative)
        out.put('-');
    if (d.exponent <= 0) {
        out.put('0');
        out.put(sep);
        for (int i = d.exponent; i < 0; ++i)
            out.put('0');
        for (int i = 0; i < d.count; ++i)
            out.put(d.digits[i]);
    } else {
        for (int i = 0; i < d.exponent; ++i)
            out.put(i < d.count ? d.digits[i] : '0');
        if (d.count > d.exponent) {
            out.put(sep);
            for (int i = d.exponent; i < d.count; ++i)
                out.put(d.digits[i]);
        }
    }
    return out.str();
}

} // namespace solvano
