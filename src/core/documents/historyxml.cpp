// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/historyxml.h"

#include "core/currencies/boundedtext.h"
#include "core/documents/historybuilder.h"
#include "core/documents/xmlbounds.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace solvano {
namespace {

constexpr QLatin1StringView kEcbNamespace("http://www.ecb.int/vocabulary/2002-08-01/eurofxref");

bool isEcbCube(const QXmlStreamReader &xml) {
    return xml.namespaceUri() == kEcbNamespace && xml.name() == QLatin1StringView("Cube");
}

bool isBlank(QByteArrayView bytes) {
    return bytes.trimmed().isEmpty();
}

} // namespace

HistoryDocument readHistoryXml(QByteArrayView bytes, const QDateTime &now) {
    if (isBlank(bytes))
        throw HistoryError(QStringLiteral("The history is empty"));
    // Through a device the parser decodes the document piece by piece; given
    // the bytes themselves it would hold all of them again as UTF-16.
    QByteArray unowned = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer device(&unowned);
    device.open(QIODevice::ReadOnly);
    BoundedXmlReader reader(device);
    const QXmlStreamReader &xml = reader.xml();

    HistoryBuilder builder(now);
    int depthInDay = 0; // elements open inside the day, the day's own Cube counted
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (depthInDay > 0)
                ++depthInDay;
            if (!isEcbCube(xml))
                break;
            const QXmlStreamAttributes attributes = xml.attributes();
            const qint64 line = xml.lineNumber();
            if (attributes.hasAttribute(QLatin1StringView("time"))) {
                if (depthInDay > 0)
                    throw HistoryError(
                        QStringLiteral("The history has a day inside a day (line %1)").arg(line));
                builder.beginDay(attributes.value(QLatin1StringView("time")), line);
                depthInDay = 1;
            } else if (depthInDay > 1 && attributes.hasAttribute(QLatin1StringView("currency"))) {
                const std::uint16_t currency =
                    builder.currency(attributes.value(QLatin1StringView("currency")), line);
                builder.addRate(currency, attributes.value(QLatin1StringView("rate")), line);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depthInDay > 0 && --depthInDay == 0)
                builder.endDay();
            break;
        default:
            break;
        }
    }
    if (!reader.boundPassed().isEmpty())
        throw HistoryError(QStringLiteral("The history %1 (line %2)")
                               .arg(reader.boundPassed(), QString::number(xml.lineNumber())));
    if (xml.hasError()) {
        // Qt's message quotes the document: a name, an entity, an encoding.
        throw HistoryError(QStringLiteral("The history is not XML: %1 (line %2, column %3)")
                               .arg(boundedText(xml.errorString()),
                                    QString::number(xml.lineNumber()),
                                    QString::number(xml.columnNumber())));
    }
    return builder.finish();
}

} // namespace solvano
