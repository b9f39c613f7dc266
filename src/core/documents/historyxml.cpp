// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/historyxml.h"

#include "core/currencies/boundedtext.h"
#include "core/documents/ecbxml.h"
#include "core/documents/historybuilder.h"

#include <QBuffer>
#include <optional>

namespace solvano {
namespace {

// Each day, code and rate through the checks every history passes.
class HistoryDays : public EcbXmlDays {
public:
    explicit HistoryDays(const QDateTime &now) : builder_(now) {}
    void beginDay(QStringView time, qint64 line, bool nested) override {
        if (nested)
            throw HistoryError(
                QStringLiteral("The history has a day inside a day (line %1)").arg(line));
        builder_.beginDay(time, line);
    }
    void rate(QStringView currency, std::optional<QStringView> rate, qint64 line) override {
        const std::uint16_t index = builder_.currency(currency, line);
        builder_.addRate(index, rate.value_or(QStringView()), line);
    }
    void endDay() override { builder_.endDay(); }
    HistoryDocument finish() { return builder_.finish(); }

private:
    HistoryBuilder builder_;
};

} // namespace

HistoryDocument readHistoryXml(QByteArrayView bytes, const QDateTime &now) {
    if (bytes.trimmed().isEmpty())
        throw HistoryError(QStringLiteral("The history is empty"));
    // Through a device the parser decodes the document piece by piece; given
    // the bytes themselves it would hold all of them again as UTF-16.
    QByteArray unowned = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer device(&unowned);
    device.open(QIODevice::ReadOnly);
    HistoryDays days(now);
    if (const std::optional<EcbXmlFault> fault = readEcbXml(device, days)) {
        if (!fault->boundPassed.isEmpty())
            throw HistoryError(QStringLiteral("The history %1 (line %2)")
                                   .arg(fault->boundPassed, QString::number(fault->line)));
        // Qt's message quotes the document: a name, an entity, an encoding.
        throw HistoryError(QStringLiteral("The history is not XML: %1 (line %2, column %3)")
                               .arg(boundedText(fault->xmlError), QString::number(fault->line),
                                    QString::number(fault->column)));
    }
    return days.finish();
}

} // namespace solvano
