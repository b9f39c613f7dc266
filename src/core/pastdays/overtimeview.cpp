// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/overtimeview.h"

#include "core/currencies/currency.h"
#include "core/currencies/currencyfinder.h"
#include "core/currencies/typedamount.h"
#include "core/pastdays/dayrate.h"
#include "core/pastdays/rateusedline.h"
#include "core/pastdays/seriestext.h"

namespace solvano {
namespace {

// The ISO code a currency box's text stands for: what the currency finder
// takes as one currency.
std::optional<QString> codeOf(const QString &text) {
    // one() gives a currency only when the text leads to a single one; for an ambiguous or unknown
    // text there is no code.
    if (const Currency *currency = findCurrencies(text).one())
        return QString(currency->code);
    return std::nullopt;
}

} // namespace

bool OverTimeView::setPair(const QString &from, const QString &to) {
    // A text that stands for no currency is kept as typed, so that answer() can name it.
    const QString fromCode = codeOf(from).value_or(from);
    const QString toCode = codeOf(to).value_or(to);
    // Codes are compared, not texts: retyping the same currency by its name instead of its code is
    // no change.
    if (fromCode == choice_.from && toCode == choice_.to)
        return false;
    // The old history and series stay until setHistory is called, which is why the caller must act
    // on a true result.
    choice_.from = fromCode;
    choice_.to = toCode;
    return true;
}

bool OverTimeView::setRange(SeriesRange range) {
    if (range == choice_.range)
        return false;
    choice_.range = range;
    // No new reading is needed: the history already held reaches back to 1999, whatever the range.
    computeSeries();
    return true;
}

QStringList OverTimeView::pairCodes() const {
    QStringList codes;
    for (const QString &code : {choice_.from, choice_.to}) {
        // The same currency on both sides gives one code, and a text that is no currency gives
        // none.
        if (findCurrencyByCode(code) && !codes.contains(code))
            codes << code;
    }
    return codes;
}

void OverTimeView::setHistory(HistorySnapshot history, QDate today) {
    // Both must be stored before the series is computed, since it reads them.
    history_ = std::move(history);
    today_ = today;
    computeSeries();
}

bool OverTimeView::holdsWholeHistory() const {
    // Both tests are needed: the first day must be covered, and a publication must really be found
    // on it.
    return history_.holds(kFirstEcbDay) && history_.publicationOnOrBefore(kFirstEcbDay);
}

void OverTimeView::computeSeries() {
    // Two different currencies need two known codes, the same one twice needs one. An unknown text
    // leaves the count short, and today_ is invalid until the first setHistory. The series is then
    // empty but still carries the bounds of the range.
    if (pairCodes().size() < (choice_.from == choice_.to ? 1 : 2) || !today_.isValid()) {
        series_ = PairSeries{};
        series_.first = rangeStart(choice_.range, today_);
        series_.last = today_;
        return;
    }
    series_ = pairSeries(choice_.from, choice_.to, rangeStart(choice_.range, today_), today_,
                         history_, today_);
}

DayAnswer OverTimeView::answer(const TodayRates &todayRates, QDate today, QChar separator,
                               std::optional<Language> language) const {
    DayAnswer answer;
    for (const QString &code : {choice_.from, choice_.to}) {
        // Stops at the first unknown text, so with two of them the line names the `from` side.
        if (!findCurrencyByCode(code)) {
            answer.line = unknownCurrencyLine(code, language);
            return answer;
        }
    }
    // No chosen day means today. A day after today also counts as `past` here and goes to
    // convertOnDay.
    const bool past = choice_.day.isValid() && choice_.day != today;
    try {
        // Converts an amount of 1 to get the factor; the typed amount is converted separately
        // below, in the system's notation.
        const PairConversion conversion =
            past ? convertOnDay(QStringLiteral("1"), choice_.from, choice_.to, choice_.day,
                                history_, today)
                 : convertToday(QStringLiteral("1"), choice_.from, choice_.to, todayRates);
        answer.factor = factorForPeople(conversion.factor, separator);
        answer.result = convertTypedAmount(choice_.amount, conversion.factor, separator);
        answer.line = rateUsedLine(conversion.rates, past ? choice_.day : today, past, language);
    } catch (const NoRateError &error) {
        // Must precede the handler for Error, the base of NoRateError, which would otherwise catch
        // it and lose `why`.
        answer.line = noRateLine(error.why, language);
    } catch (const MissingRateError &error) {
        // The error carries the currency's name, not its code, so the code is looked up by name.
        const Currency *missing = findCurrency(error.currencyName);
        answer.line = missingRateText(error.currencyName,
                                      missing ? QString(missing->code) : QString(), language);
    } catch (const Error &error) {
        answer.line = error.message();
    }
    return answer;
}

} // namespace solvano
