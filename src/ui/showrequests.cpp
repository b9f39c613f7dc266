// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/showrequests.h"

#include "core/currencies/amounttext.h"
#include "core/currencies/currency.h"
#include "core/currencies/isoday.h"
#include "core/search/programbus.h"
#include "platform/errorreport.h"

#include <QDBusConnection>
#include <QDBusError>

namespace solvano::ui {

// Puts this object on the session bus and turns the four texts of a Show call into an
// OverTimeWindow::Asked for the handler. Calls from the bus need listen() to have succeeded, while
// a plain call in the same process works without it.
ShowRequests::ShowRequests(Handler handler) : handler_(std::move(handler)) {}

// The object is registered before the name, so a caller that finds the name finds the object too.
bool ShowRequests::listen(const QString &name) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() &&
           bus.registerObject(QLatin1String(programbus::kPath), this,
                              QDBusConnection::ExportScriptableSlots) &&
           bus.registerService(name);
}

QString ShowRequests::Show(const QString &amount, const QString &from, const QString &to,
                           const QString &day) {
    const std::optional<QString> withDot = amountWithDot(amount);
    const Currency *fromCurrency = findCurrencyByCode(from);
    const Currency *toCurrency = findCurrencyByCode(to);
    const std::optional<QDate> asDay = isoDay(day);
    if (!withDot || !fromCurrency || !toCurrency || (!day.isEmpty() && !asDay)) {
        // A plain call has no bus message to answer and just gets the empty string; on the bus the
        // error reply takes the return value's place.
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs,
                           QStringLiteral("Show takes an amount, two currency codes and a day "
                                          "written YYYY-MM-DD or nothing"));
        return {};
    }
    // An empty day becomes a null QDate, and the codes are taken from the currencies found, not
    // from the caller's text.
    const OverTimeWindow::Asked asked{*withDot, QString(fromCurrency->code),
                                      QString(toCurrency->code), asDay.value_or(QDate())};
    guarded([this, &asked] { handler_(asked); });
    return QLatin1String(programbus::kShownAnswer);
}

} // namespace solvano::ui
