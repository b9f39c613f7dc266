// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "cli/conversionrequest.h"
#include "core/search/programbus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QScopeGuard>

namespace solvano::cli {
namespace {

// A running Solvano is asked for no longer than this.
constexpr int kCallTimeoutMs = 5000;

// Solvano's answer to Show, and nothing else: any program may own the name.
bool answeredAsSolvano(const QDBusMessage &reply) {
    return reply.type() == QDBusMessage::ReplyMessage && reply.signature() == u"s" &&
           reply.arguments().value(0).toString() == QLatin1String(programbus::kShownAnswer);
}

bool nobodyOwnsTheName(const QDBusMessage &reply) {
    const QDBusError error(reply);
    return reply.type() == QDBusMessage::ErrorMessage &&
           (error.type() == QDBusError::ServiceUnknown ||
            error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"));
}

// What the owner of the name did instead of Solvano's answer.
QString strangeAnswer(const QDBusMessage &reply) {
    if (reply.type() == QDBusMessage::ErrorMessage)
        return shownInput(QDBusError(reply).message(), 200);
    return sentence(CommandLineText::NotSolvanosAnswer);
}

} // namespace

int showCommand(QStringList arguments, QStringList &windowArguments) {
    const QStringList operands = takeOperands(arguments);
    if (takeFlag(arguments, {"-h", "--help"})) {
        printHelp(CommandLineText::ShowHelp);
        return Done;
    }
    const std::optional<QDate> day = takeDayOption(arguments);
    refuseOptions(arguments, QStringLiteral("show"));
    arguments += operands;
    const ConversionRequest request = parseRequest(conversionWords(arguments.join(u' ')), false);
    const QString dayText = day ? day->toString(Qt::ISODate) : QString();

    // A connection of its own, closed before the window's, should this
    // process become the window.
    const QString connectionName = QStringLiteral("solvano-show");
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    const auto disconnect =
        qScopeGuard([&connectionName] { QDBusConnection::disconnectFromBus(connectionName); });
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral(SOLVANO_APP_ID), QLatin1String(programbus::kPath),
            QLatin1String(programbus::kInterface), QLatin1String(programbus::kShowMethod));
        call << request.amount << request.from << request.to << dayText;
        call.setAutoStartService(false);
        const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (answeredAsSolvano(reply))
            return Done;
        if (!nobodyOwnsTheName(reply))
            printError(sentence(CommandLineText::StrangeBusOwner)
                           .arg(QStringLiteral(SOLVANO_APP_ID), strangeAnswer(reply)));
    }
    // No Solvano runs, or what runs under its name is not Solvano: this
    // process becomes one.
    windowArguments = {QStringLiteral("--over-time"), request.amount, request.from, request.to,
                       dayText};
    return Done;
}

} // namespace solvano::cli
