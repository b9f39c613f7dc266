// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_check.h"

#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/real48.h"

#include <QString>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

using namespace solvano;

namespace {

std::optional<long double> parsed(const QString &text, QChar separator) {
    try {
        return strToFloat(text, separator);
    } catch (const ConvertError &) {
        return std::nullopt;
    }
}

// Every text a formatter writes is one the parser reads, and the general
// format of what it reads is the same text again. Subnormal values carry too
// few digits for the second part.
void checkFormatsOf(long double value, QChar separator) {
    const QString general = formatGeneral(value, separator);
    const auto reread = parsed(general, separator);
    FUZZ_CHECK(reread.has_value());
    if (std::fabs(value) >= LDBL_MIN * 1e20L)
        FUZZ_CHECK(formatGeneral(*reread, separator) == general);

    for (int decimals = 0; decimals <= 18; ++decimals)
        FUZZ_CHECK(parsed(formatFixed(value, decimals, separator), separator).has_value());
}

void checkReal48(long double value, QChar separator) {
    long double rounded = 0;
    try {
        rounded = roundToReal48(value);
    } catch (const MathError &) {
        return; // beyond the 48-bit range
    }
    FUZZ_CHECK(roundToReal48(rounded) == rounded);
    checkFormatsOf(rounded, separator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    std::optional<int> integer;
    try {
        integer = strToInt(text);
    } catch (const ConvertError &) {
    }

    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const auto value = parsed(text, separator);
        if (integer)
            FUZZ_CHECK(value && *value == *integer);
        if (!value)
            continue;
        FUZZ_CHECK(std::isfinite(*value));
        checkFormatsOf(*value, separator);
        checkReal48(*value, separator);
    }
    return 0;
}
