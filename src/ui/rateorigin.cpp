// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rateorigin.h"

#include "core/currency.h"
#include "core/ecbcalendar.h"
#include "core/language.h"
#include "core/ratereaders.h"
#include "core/sources.h"
#include "ui/autorefresh.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QLabel>
#include <QLineEdit>

namespace solvano::ui {
namespace {

RateOrigin currentRateOrigin() {
    RateOrigin origin;
    if (!hasEditableRate(Form1->Label2->text()) && !hasEditableRate(Form1->Label3->text())) {
        origin.kind = RateOrigin::Kind::FixedRate;
        return origin;
    }
    origin.day = Form4->Label10->text();
    if (classifySource(Form4->Edit7->text(), rateSources()) != SourceKind::Ecb)
        origin.kind = RateOrigin::Kind::Other;
    else if (ratesAreDue(origin.day, currentRefreshTime()))
        origin.kind = RateOrigin::Kind::EcbBehind;
    else
        origin.kind = RateOrigin::Kind::Ecb;
    if (const std::optional<RefreshFailure> failure = lastRefreshFailure()) {
        origin.failureTime =
            failure->when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        origin.failureReason = failure->reason;
    }
    return origin;
}

} // namespace

void updateRateOriginTips() {
    int code = languageCode; // selecting must not normalise the program's code here
    const QString text = rateOriginText(currentRateOrigin(), selectLanguage(code));
    // Qt guesses whether a tooltip is rich text; a date or a server's reason
    // phrase that looks like markup must still show as typed, so the tip is
    // always rich text with everything from outside escaped.
    const QString tip = QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                        QStringLiteral("</p>");
    for (QWidget *widget :
         {static_cast<QWidget *>(Form1->Label5), static_cast<QWidget *>(Form1->Edit2)}) {
        widget->setToolTip(tip);
        widget->setAccessibleDescription(text);
    }
}

} // namespace solvano::ui
