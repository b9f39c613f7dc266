// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/errors.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// A document of many ECB days: the whole history as the ECB publishes it
// (a ZIP holding a CSV, or the same as XML) or its 90-day feed. Read whole
// before anything is stored, so a document that fails any check changes
// nothing.
namespace solvano {

// The document is not a history of ECB rates, or fails one of its checks;
// the message says what failed and where (line, day, currency).
class HistoryError : public Error {
    using Error::Error;
};

// A rate as the document wrote it: units per euro with a dot, at most 16
// characters, so it is kept without an allocation of its own.
struct HistoryRateText {
    std::array<char, 16> digits{};
    std::uint8_t length = 0;
    std::string_view view() const { return {digits.data(), length}; }
};

struct HistoryRate {
    std::uint16_t currency; // index into HistoryDocument::codes
    HistoryRateText text;
};

struct HistoryDay {
    QDate day;
    std::vector<HistoryRate> rates; // only the currencies with a rate that day
};

struct HistoryDocument {
    QStringList codes;            // every currency the document names, as it writes them
    std::vector<HistoryDay> days; // oldest first, each day once
    QDate first() const;          // invalid when there are no days
    QDate last() const;
    qsizetype rateCount() const;
};

} // namespace solvano
