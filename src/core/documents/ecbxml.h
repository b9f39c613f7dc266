// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringView>
#include <optional>

// The one reader of the ECB's XML, as its daily feed, its 90-day feed and
// its whole history write it: in the ECB's namespace, each `Cube` with a
// `time` is a day, and each `Cube` inside it with a `currency` is a rate
// (its `rate`). What a day and a rate must be is the caller's to decide:
// the history keeps every currency and refuses a second rate of one on a
// day, today's rates take only the currencies the program knows.
namespace solvano {

class EcbXmlDays {
public:
    virtual ~EcbXmlDays() = default;
    // A day begins; `nested` when it lies inside another day.
    virtual void beginDay(QStringView time, qint64 line, bool nested) = 0;
    // A rate of the open day; no `rate` attribute gives nullopt.
    virtual void rate(QStringView currency, std::optional<QStringView> rate, qint64 line) = 0;
    virtual void endDay() = 0;
};

// Why the parser stopped before the document's end.
struct EcbXmlFault {
    QString boundPassed; // a sentence's end (xmlbounds.h), or empty
    QString xmlError;    // Qt's message when the document is not XML
    qint64 line = 0;     // of the parser: lines as the device gave them
    qint64 column = 0;
};

// Reads `device` (open for reading) to its end, handing `days` each day
// and rate as it meets them; an exception `days` throws ends the read.
// Returns the fault that stopped it early, if any.
std::optional<EcbXmlFault> readEcbXml(QIODevice &device, EcbXmlDays &days);

} // namespace solvano
