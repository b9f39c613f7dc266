// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/historybuilder.h"

#include "core/currencies/boundedtext.h"
#include "core/currencies/downloadedrate.h"
#include "core/currencies/ecbcalendar.h"
#include "core/currencies/isoday.h"

#include <algorithm>
#include <cstring>

namespace solvano {
namespace {

// Gathers a history while a reader feeds it, refusing the first code, day or rate that breaks a
// rule. Codes become small indexes through a lookup table, and a rate refers to its currency by
// that index. A day enters the document when it begins, but its rates wait in a shared buffer
// until the next day, endDay or finish copies them over. A rate therefore needs a begun day and an
// index handed out earlier by the same builder, and finish comes last.
constexpr QLatin1StringView kDocument("The history");
constexpr int kCodeSlots = 26 * 26 * 26;
constexpr qsizetype kRateLength = std::tuple_size_v<decltype(HistoryRateText::digits)>;
// More than the ECB has published since 1999: reserving them costs little
// and spares the copies of a growing list.
constexpr qsizetype kDaysReserved = 10'000;

// By way of unsigned char, so a byte above 0x7F does not turn into a large value by sign extension
// where char is signed.
char16_t at(QLatin1StringView text, qsizetype i) {
    return static_cast<unsigned char>(text[i].toLatin1());
}
char16_t at(QStringView text, qsizetype i) {
    return text[i].unicode();
}

// The code as a number in base 26, or -1 when it is not three letters A to Z.
template <typename View> int codeSlot(View code) {
    if (code.size() != 3)
        return -1;
    int slot = 0;
    for (qsizetype i = 0; i < 3; ++i) {
        const char16_t c = at(code, i);
        if (c < u'A' || c > u'Z')
            return -1;
        // USD is 20, 18, 3: 20 * 26 + 18 = 538, then 538 * 26 + 3 = 13991. ZZZ gives 17575, the
        // last of the kCodeSlots.
        slot = slot * 26 + (c - u'A');
    }
    return slot;
}

QString isoText(QDate day) {
    return day.toString(Qt::ISODate);
}

QString where(qint64 line) {
    return QStringLiteral(" (line %1)").arg(line);
}

} // namespace

HistoryBuilder::HistoryBuilder(const QDateTime &now)
    : firstDay_(kFirstEcbDay), newestDay_(newestPlausibleDay(now)), codeSlots_(kCodeSlots, 0) {
    // Both ends count, hence the + 1. With a clock set before the first ECB day the span is zero
    // or less and the table stays empty; beginDayText then refuses every day before it would look
    // one up.
    const qint64 span = firstDay_.daysTo(newestDay_) + 1;
    dayGiven_.resize(static_cast<std::size_t>(std::max<qint64>(span, 0)));
    document_.days.reserve(static_cast<std::size_t>(std::clamp<qint64>(span, 0, kDaysReserved)));
    dayRates_.reserve(kMaxHistoryCurrencies);
}

// A UTF-8 character takes at most four bytes, so the prefix of a long text still holds more than
// kShownTextLimit characters and boundedText can see that it must cut.
QString HistoryBuilder::shown(QLatin1StringView text) {
    // Bytes of a CSV are most likely UTF-8; only a bounded prefix is decoded.
    const QByteArrayView bytes(text.data(), std::min(text.size(), 4 * kShownTextLimit + 4));
    return boundedText(QString::fromUtf8(bytes));
}

QString HistoryBuilder::shown(QStringView text) {
    return boundedText(text);
}

template <typename View>
std::uint16_t HistoryBuilder::findOrAdd(View code, qint64 line, bool mustBeNew) {
    const int slot = codeSlot(code);
    if (slot < 0)
        throw HistoryError(QStringLiteral("%1 names '%2', which is not a currency code")
                               .arg(kDocument, shown(code)) +
                           where(line));
    // A reference into the table, so the assignment further down fills the slot itself.
    std::uint16_t &index = codeSlots_[static_cast<std::size_t>(slot)];
    if (index != 0) {
        if (mustBeNew)
            throw HistoryError(QStringLiteral("%1 names %2 twice").arg(kDocument, shown(code)) +
                               where(line));
        return index - 1;
    }
    // Checked only after the lookup: once the table is full, codes already known are still
    // accepted.
    if (document_.codes.size() == kMaxHistoryCurrencies)
        throw HistoryError(QStringLiteral("%1 names more than %2 currencies")
                               .arg(kDocument)
                               .arg(kMaxHistoryCurrencies) +
                           where(line));
    document_.codes.append(code.toString());
    // Grows in step with the codes, because addRateText indexes both with the same number.
    currencyGiven_.push_back(false);
    // The size after appending is the index + 1: the first code stores 1 and returns 0, which
    // keeps 0 free to mean a code not seen yet.
    index = static_cast<std::uint16_t>(document_.codes.size());
    return index - 1;
}

std::uint16_t HistoryBuilder::currency(QLatin1StringView code, qint64 line) {
    return findOrAdd(code, line, false);
}

std::uint16_t HistoryBuilder::currency(QStringView code, qint64 line) {
    return findOrAdd(code, line, false);
}

std::uint16_t HistoryBuilder::newCurrency(QLatin1StringView code, qint64 line) {
    return findOrAdd(code, line, true);
}

template <typename View> void HistoryBuilder::beginDayText(View text, qint64 line) {
    // Has to run before the new day is appended, since endDay copies the waiting rates into the
    // last day of the list.
    endDay();
    const QDate day = isoDay(text).value_or(QDate());
    if (!day.isValid())
        throw HistoryError(
            QStringLiteral("%1's day '%2' is not a date").arg(kDocument, shown(text)) +
            where(line));
    if (day < firstDay_)
        throw HistoryError(QStringLiteral("%1's day %2 is before the ECB's first rates of %3")
                               .arg(kDocument, isoText(day), isoText(firstDay_)) +
                           where(line));
    if (day > newestDay_) // isAfterToday(day, now), its bound found once
        throw HistoryError(
            QStringLiteral("%1's day %2 is after today").arg(kDocument, isoText(day)) +
            where(line));
    // The two range checks above keep this offset inside dayGiven_; the first ECB day has offset
    // 0.
    const auto offset = static_cast<std::size_t>(firstDay_.daysTo(day));
    if (dayGiven_[offset])
        throw HistoryError(
            QStringLiteral("%1 gives the day %2 twice").arg(kDocument, isoText(day)) + where(line));
    dayGiven_[offset] = true;
    document_.days.push_back(HistoryDay{day, {}});
    inDay_ = true;
}

void HistoryBuilder::beginDay(QLatin1StringView text, qint64 line) {
    beginDayText(text, line);
}

void HistoryBuilder::beginDay(QStringView text, qint64 line) {
    beginDayText(text, line);
}

template <typename View>
void HistoryBuilder::addRateText(std::uint16_t currency, View text, qint64 line) {
    // Relies on a begun day: back() of an empty list is undefined.
    const QDate day = document_.days.back().day;
    const QByteArray code = document_.codes[currency].toLatin1(); // checked: A to Z only
    const auto fault = [&](const QString &what) {
        return HistoryError(what + QStringLiteral(" (line %1, %2)").arg(line).arg(isoText(day)));
    };
    // Judged before anything is trimmed. An XML rate without its attribute arrives here as an
    // empty text.
    const RateVerdict verdict = judgeRate(text, QLatin1Char('.'));
    if (verdict != RateVerdict::Plausible)
        throw fault(rateFaultMessage(kDocument, QLatin1StringView(code), verdict, shown(text)));
    // judgeRate allows blanks around the digits; they are not kept.
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Neither loop checks for the end of the text; they stop because a Plausible text has digits.
    while (at(text, begin) == u' ')
        ++begin;
    while (at(text, end - 1) == u' ')
        --end;
    // Measured without the blanks: ' 1.1684 ' has begin 1 and end 7, so 6 characters count. The
    // limit keeps the copy below inside the fixed array.
    if (end - begin > kRateLength)
        throw fault(QStringLiteral("%1's rate for %2 is longer than %3 characters: %4")
                        .arg(kDocument, QLatin1StringView(code))
                        .arg(kRateLength)
                        .arg(shown(text)));
    if (currencyGiven_[currency])
        throw fault(
            QStringLiteral("%1 gives %2 twice on one day").arg(kDocument, QLatin1StringView(code)));
    currencyGiven_[currency] = true;

    HistoryRate rate{currency, {}};
    for (qsizetype i = begin; i < end; ++i)
        rate.text.digits[static_cast<std::size_t>(i - begin)] = static_cast<char>(at(text, i));
    rate.text.length = static_cast<std::uint8_t>(end - begin);
    dayRates_.push_back(rate);
}

void HistoryBuilder::addRate(std::uint16_t currency, QLatin1StringView text, qint64 line) {
    addRateText(currency, text, line);
}

void HistoryBuilder::addRate(std::uint16_t currency, QStringView text, qint64 line) {
    addRateText(currency, text, line);
}

// A second call does nothing, so a reader may end its days itself, as the XML one does, or leave
// it to the next beginDay and finish, as the CSV one does.
void HistoryBuilder::endDay() {
    if (!inDay_)
        return;
    // An exact copy: a day keeps no spare room.
    document_.days.back().rates.assign(dayRates_.begin(), dayRates_.end());
    // Resets just the flags this day set, which is why it must come before the buffer is cleared.
    for (const HistoryRate &rate : dayRates_)
        currencyGiven_[rate.currency] = false;
    dayRates_.clear();
    inDay_ = false;
}

HistoryDocument HistoryBuilder::finish() {
    endDay();
    if (document_.days.empty())
        throw HistoryError(QStringLiteral("%1 has no day").arg(kDocument));
    // Days may arrive in any order. No two are equal, so the unstable sort has one possible
    // result, and the rates keep their meaning because the codes stay where they are.
    std::sort(document_.days.begin(), document_.days.end(),
              [](const HistoryDay &a, const HistoryDay &b) { return a.day < b.day; });
    // Moves the document out, so the builder is not to be used afterwards.
    return std::move(document_);
}

} // namespace solvano
