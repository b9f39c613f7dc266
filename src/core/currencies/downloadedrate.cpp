// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/downloadedrate.h"

#include "core/currencies/boundedtext.h"

#include <algorithm>

namespace solvano {
namespace {

// A rate is 0.d1d2... x 10^magnitude with d1 nonzero, so it lies in
// [10^(magnitude - 1), 10^magnitude): 0.0001 <= rate < 10^7 exactly when
// the magnitude is from -3 to 7.
constexpr long long kLowestMagnitude = -3;
// 1234567.8 has seven digits before the separator and passes; 10000000 has eight and does not.
constexpr long long kHighestMagnitude = 7;

// Far beyond both bounds, and far from overflowing with any digit count.
constexpr long long kExponentClamp = 1'000'000'000;

// ASCII digits only, where QChar::isDigit would also take those of other scripts.
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Works on the characters alone, without converting to a number, so nothing is rounded or
// overflows. One template serves both kinds of view. The order of the checks decides the verdict
// when several apply: form first, then sign and zero, range, length and notation.
template <typename View> RateVerdict judge(View text, char16_t separator) {
    const auto at = [&text](qsizetype index) -> char16_t { return text[index].unicode(); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && at(begin) == u' ')
        ++begin;
    while (end > begin && at(end - 1) == u' ')
        --end;
    if (begin == end)
        return RateVerdict::NotANumber;

    qsizetype i = begin;
    const bool signWritten = at(i) == u'+' || at(i) == u'-';
    const bool negative = at(i) == u'-';
    if (signWritten)
        ++i;

    long long integerDigits = 0;       // from the first nonzero digit before the separator
    long long zerosAfterSeparator = 0; // before the first nonzero digit
    bool anyDigit = false;
    bool nonZero = false;
    // Leading zeros do not count: "0012" has two integer digits.
    for (; i < end && isDigit(at(i)); ++i) {
        anyDigit = true;
        nonZero = nonZero || at(i) != u'0';
        if (nonZero)
            ++integerDigits;
    }
    const bool separatorWritten = i < end && at(i) == separator;
    if (separatorWritten) {
        for (++i; i < end && isDigit(at(i)); ++i) {
            anyDigit = true;
            // Counts only while no nonzero digit has come, in either part: "0.00123" gives 2,
            // "5.001" gives 0.
            if (!nonZero && at(i) == u'0')
                ++zerosAfterSeparator;
            nonZero = nonZero || at(i) != u'0';
        }
    }
    // A lone sign ends here. A lone separator goes on and, with no nonzero digit, is judged not
    // positive.
    if (!anyDigit && !separatorWritten)
        return RateVerdict::NotANumber;

    const bool exponentWritten = i < end && (at(i) == u'E' || at(i) == u'e');
    long long exponent = 0;
    if (exponentWritten) {
        ++i;
        const bool negativeExponent = i < end && at(i) == u'-';
        if (i < end && (at(i) == u'+' || at(i) == u'-'))
            ++i;
        if (i == end || !isDigit(at(i)))
            return RateVerdict::NotANumber;
        // Clamped after each digit, so an exponent of any length stays within the type and still
        // falls outside the range.
        for (; i < end && isDigit(at(i)); ++i)
            exponent = std::min(exponent * 10 + (at(i) - u'0'), kExponentClamp);
        if (negativeExponent)
            exponent = -exponent;
    }
    // Whatever is left over, such as a unit, an inner blank or a second separator, makes the text
    // no number.
    if (i != end)
        return RateVerdict::NotANumber;

    // Must precede the magnitude, which needs a nonzero digit to be defined.
    if (!nonZero || negative)
        return RateVerdict::NotPositive;
    // "0.00123" gives -2 and passes; "12.5E3" gives 2 + 3 = 5, as 12500 is 0.125 x 10^5.
    const long long magnitude =
        (integerDigits > 0 ? integerDigits : -zerosAfterSeparator) + exponent;
    if (magnitude < kLowestMagnitude || magnitude > kHighestMagnitude)
        return RateVerdict::OutOfRange;
    // Counts the whole text, the blanks around it included.
    if (text.size() > kLongestRate)
        return RateVerdict::TooLong;
    // The value is in range here, but "+1.5" and "1E2" are refused for how they are written.
    if (signWritten || exponentWritten)
        return RateVerdict::NotPlain;
    return RateVerdict::Plausible;
}

} // namespace

RateVerdict judgeRate(QStringView text, QChar decimalSeparator) {
    return judge(text, decimalSeparator.unicode());
}

RateVerdict judgeRate(QLatin1StringView text, QChar decimalSeparator) {
    return judge(text, decimalSeparator.unicode());
}

QString rateFaultMessage(QLatin1StringView document, QLatin1StringView currency,
                         RateVerdict verdict, QStringView text) {
    QString pattern;
    switch (verdict) {
    case RateVerdict::Plausible:
        return {};
    case RateVerdict::NotANumber:
    case RateVerdict::NotPositive:
        pattern = QStringLiteral("%1's rate for %2 is not a positive number: '%3'");
        break;
    case RateVerdict::OutOfRange:
        pattern = QStringLiteral("%1's rate for %2 is out of range: %3");
        break;
    case RateVerdict::TooLong:
        pattern = QStringLiteral("%1's rate for %2 is longer than ") +
                  QString::number(kLongestRate) + QStringLiteral(" characters: %3");
        break;
    case RateVerdict::NotPlain:
        pattern = QStringLiteral("%1's rate for %2 is not a plain decimal: %3");
        break;
    }
    // All three are filled in one pass, so a place mark within the document's text is not
    // replaced.
    return pattern.arg(document, currency, boundedText(text));
}

} // namespace solvano
