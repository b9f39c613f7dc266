// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/documents/ecbxml.h"

#include "core/documents/xmlbounds.h"

#include <QXmlStreamReader>

namespace solvano {
namespace {

// Pulls the document through a BoundedXmlReader token by token and turns its elements into calls
// on EcbXmlDays: beginDay, the rates inside, endDay. One counter of open elements carries the
// state, so a day can hold other elements at any depth and still end at its own closing tag. A
// document that breaks off inside a day returns a fault without the endDay.
constexpr QLatin1StringView kEcbNamespace("http://www.ecb.int/vocabulary/2002-08-01/eurofxref");

bool isEcbCube(const QXmlStreamReader &xml) {
    return xml.namespaceUri() == kEcbNamespace && xml.name() == QLatin1StringView("Cube");
}

} // namespace

std::optional<EcbXmlFault> readEcbXml(QIODevice &device, EcbXmlDays &days) {
    BoundedXmlReader reader(device);
    const QXmlStreamReader &xml = reader.xml();
    int depthInDay = 0; // elements open inside the day, the day's own Cube counted
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Elements of any name count here, since each will also bring an EndElement that
            // counts down.
            if (depthInDay > 0)
                ++depthInDay;
            if (!isEcbCube(xml))
                break;
            const QXmlStreamAttributes attributes = xml.attributes();
            const qint64 line = xml.lineNumber();
            if (attributes.hasAttribute(QLatin1StringView("time"))) {
                const bool nested = depthInDay > 0;
                days.beginDay(attributes.value(QLatin1StringView("time")), line, nested);
                // A nested day was already counted above; setting 1 again would end the outer day
                // too early.
                if (!nested)
                    depthInDay = 1;
            } else if (depthInDay > 1 && attributes.hasAttribute(QLatin1StringView("currency"))) {
                std::optional<QStringView> rate;
                if (attributes.hasAttribute(QLatin1StringView("rate")))
                    rate = attributes.value(QLatin1StringView("rate"));
                days.rate(attributes.value(QLatin1StringView("currency")), rate, line);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // A day with one rate counts 1, 2, 1, 0, and endDay comes at the 0.
            if (depthInDay > 0 && --depthInDay == 0)
                days.endDay();
            break;
        default:
            break;
        }
    }
    if (reader.boundPassed().isEmpty() && !xml.hasError())
        return std::nullopt;
    return EcbXmlFault{reader.boundPassed(),
                       reader.boundPassed().isEmpty() ? xml.errorString() : QString(),
                       xml.lineNumber(), xml.columnNumber()};
}

} // namespace solvano
