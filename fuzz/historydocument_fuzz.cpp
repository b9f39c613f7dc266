// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_check.h"

#include "core/currencies/downloadedrate.h"
#include "core/currencies/ecbcalendar.h"
#include "core/documents/historybuilder.h"
#include "core/documents/historycsv.h"
#include "core/updates/historyfile.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using namespace solvano;

namespace {

// A fixed moment, so a run repeats exactly.
const QDateTime fuzzNow(QDate(2026, 4, 14), QTime(12, 0), QTimeZone::utc());

bool isCode(const QString &code) {
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

// What every document read must be, whatever bytes it came from.
void checkDocument(const HistoryDocument &document) {
    FUZZ_CHECK(!document.days.empty());
    FUZZ_CHECK(document.codes.size() <= kMaxHistoryCurrencies);
    for (qsizetype i = 0; i < document.codes.size(); ++i) {
        FUZZ_CHECK(isCode(document.codes[i]));
        FUZZ_CHECK(document.codes.indexOf(document.codes[i]) == i);
    }
    FUZZ_CHECK(document.first() >= QDate(1999, 1, 4));
    FUZZ_CHECK(!isAfterToday(document.last(), fuzzNow));
    std::vector<bool> given(static_cast<std::size_t>(document.codes.size()));
    for (std::size_t i = 0; i < document.days.size(); ++i) {
        const HistoryDay &day = document.days[i];
        FUZZ_CHECK(i == 0 || document.days[i - 1].day < day.day);
        std::fill(given.begin(), given.end(), false);
        for (const HistoryRate &rate : day.rates) {
            FUZZ_CHECK(rate.currency < given.size());
            FUZZ_CHECK(!given[rate.currency]);
            given[rate.currency] = true;
            const std::string_view text = rate.text.view();
            FUZZ_CHECK(!text.empty() && text.size() <= rate.text.digits.size());
            FUZZ_CHECK(judgeRate(QLatin1StringView(text.data(), qsizetype(text.size())),
                                 QLatin1Char('.')) == RateVerdict::Plausible);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArrayView input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // As a whole document (an archive or XML), and as the CSV an archive
    // holds, which random bytes would seldom reach through a valid archive.
    try {
        checkDocument(readHistoryDocument(input, fuzzNow));
    } catch (const HistoryError &) {
        // not a history: the import says what and where
    }
    try {
        checkDocument(readHistoryCsv(input, fuzzNow));
    } catch (const HistoryError &) {
    }
    return 0;
}
