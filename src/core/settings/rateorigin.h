// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"

#include <QDateTime>

// Where the rate behind the conversion came from, as the main window's
// tooltip tells it: always of the rates the factor was computed from.
namespace solvano {

class Model;
struct RateSources;

RateOrigin rateOriginOf(const Model &model, const QDateTime &now, const RateSources &sources);

} // namespace solvano
