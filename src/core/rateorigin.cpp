// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rateorigin.h"

#include "core/boundedtext.h"
#include "core/ecbcalendar.h"
#include "core/model.h"
#include "core/sources.h"

namespace solvano {
namespace {

// Describes where the current conversion's factor comes from. The model's factor basis decides the
// kind and, for rates, gives the day; a refresh failure the model holds is then added with its
// local time and reason. The day and the reason are cut to a bounded length on the way.
constexpr qsizetype kLongestReason = 200;

} // namespace

RateOrigin rateOriginOf(const Model &model, const QDateTime &now, const RateSources &sources) {
    RateOrigin origin;
    const FactorBasis &basis = model.conversion().basis;
    switch (basis.kind) {
    case FactorBasis::Kind::Fixed:
        origin.kind = RateOrigin::Kind::FixedRate;
        // Returns at once, so a fixed rate carries neither a day nor a refresh failure.
        return origin;
    case FactorBasis::Kind::Unknown:
        origin.kind = RateOrigin::Kind::Unknown;
        break;
    case FactorBasis::Kind::Rates:
        origin.day = boundedText(basis.day);
        // Typed rates count as Other even with the ECB's address, and only ECB rates are checked
        // for being due.
        if (basis.typed || classifySource(basis.address, sources) != SourceKind::Ecb)
            origin.kind = RateOrigin::Kind::Other;
        else if (ratesAreDue(basis.day, now))
            origin.kind = RateOrigin::Kind::EcbBehind;
        else
            origin.kind = RateOrigin::Kind::Ecb;
        break;
    }
    if (const std::optional<RefreshFailure> &failure = model.refreshFailure()) {
        origin.failureTime =
            failure->when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        // A server's words inside the reason are cut too, at a length that
        // leaves the program's own sentences whole.
        origin.failureReason = boundedText(failure->reason, kLongestReason);
    }
    return origin;
}

} // namespace solvano
