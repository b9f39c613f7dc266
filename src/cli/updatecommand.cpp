// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "cli/download.h"
#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/pastdays/dayratetext.h"
#include "core/updates/historyfile.h"
#include "core/updates/rateupdater.h"
#include "platform/clock.h"
#include "platform/httpclient.h"
#include "platform/regional.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace solvano::cli {
namespace {

const char *const kHelp = R"(Usage: solvano update
       solvano update --history [FILE]

Without an option: what the automatic refresh does, now. While the rates'
saved address is the ECB's, downloads its latest rates and, when they are
newer than the saved ones, saves them with the factor of the saved pair.
Then the document's days go to the store of past rates.

  --history [FILE]  download the ECB's whole history since 1999 (the
                    "ECBHistory" address of the settings), or import FILE,
                    a history already on disk (the ECB's ZIP or XML), into
                    the store of past rates; nothing else is written
  -h, --help        show this help

Exit status: 0 done, 1 the update failed, 2 a wrong command line.)";

QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The file %1 cannot be read: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (file.size() > kMaxDocumentBytes)
        throw Error(
            QStringLiteral("The file %1 is larger than 64 MB").arg(QDir::toNativeSeparators(path)));
    QByteArray bytes = file.read(kMaxDocumentBytes + 1);
    if (bytes.size() > kMaxDocumentBytes)
        throw Error(
            QStringLiteral("The file %1 is larger than 64 MB").arg(QDir::toNativeSeparators(path)));
    return bytes;
}

int importHistory(const QByteArray &bytes, const QString &from) {
    Progress progress;
    progress.show(QStringLiteral("Reading %1").arg(from));
    const HistoryDocument document = readHistoryDocument(bytes, currentTime());
    HistoryStore store;
    progress.show(QStringLiteral("Importing %1 days into %2")
                      .arg(document.days.size())
                      .arg(QDir::toNativeSeparators(store.path())));
    const HistoryImport imported = store.import(document);
    progress.clear();
    if (!imported.setAsidePath.isEmpty())
        printError(QStringLiteral("The rates database %1 %2; it was set aside as %3 and a new one "
                                  "begun")
                       .arg(QDir::toNativeSeparators(store.path()), imported.setAsideReason,
                            QDir::toNativeSeparators(imported.setAsidePath)));
    printOut(
        QStringLiteral("Imported %1 days from %2 to %3: %4 days and %5 rates added, %6 "
                       "rates changed")
            .arg(document.days.size())
            .arg(dayText(document.first(), DayStyle::Iso), dayText(document.last(), DayStyle::Iso))
            .arg(imported.daysAdded)
            .arg(imported.ratesAdded)
            .arg(imported.ratesChanged));
    return Done;
}

// The window's updater, in the event loop of this command alone.
RateUpdater::Result fetchEcbRates(const QString &address) {
    RateUpdater updater;
    Progress progress;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &updater, [&] {
        if (updater.client().isBusy())
            progress.show(QStringLiteral("Downloading %1: %2 kB")
                              .arg(shownInput(address, 200))
                              .arg(updater.bytesReceived() / 1024));
    });
    ticker.start(200);
    RateUpdater::Result result;
    updater.start(
        address, SourceKind::Ecb, [] { return false; },
        [&result](RateUpdater::Result read) {
            result = std::move(read);
            QCoreApplication::quit();
        });
    QCoreApplication::exec();
    progress.clear();
    if (result.failure)
        std::rethrow_exception(result.failure);
    return result;
}

// After the settings' save, in a transaction of its own: a failure here
// leaves that save in place.
int keepDays(const RateUpdater::Result &result) {
    try {
        if (result.daysFailure)
            std::rethrow_exception(result.daysFailure);
        if (result.days)
            HistoryStore().import(*result.days);
        return Done;
    } catch (const Error &error) {
        printError(
            QStringLiteral("The rates were not added to the past days: %1").arg(error.message()));
        return Failed;
    }
}

int updateRates(const Setup &setup) {
    const QString address = setup.stored.address.value_or(rateSources().ecb);
    if (classifySource(address, rateSources()) != SourceKind::Ecb)
        throw Error(QStringLiteral("The rates' address is %1, not the ECB's: update refreshes only "
                                   "the ECB's rates")
                        .arg(shownInput(address, 2048)));
    const RateUpdater::Result result = fetchEcbRates(address);
    const DocumentRates &document = result.document;
    // Decided under the settings' lock from the file as it is then.
    const RefreshSave saved = SettingsStore().saveRefresh(document, address);
    // The document's day as the rest of the command line writes days.
    const QString written = document.day.value_or(QString());
    const QDate asDate = QDate::fromString(written, QStringLiteral("dd.MM.yyyy"));
    const QString day = asDate.isValid() ? dayText(asDate, DayStyle::Iso) : shownInput(written);
    if (saved.written)
        printOut(QStringLiteral("Saved the ECB's rates of %1").arg(day));
    else
        printOut(QStringLiteral("The saved rates of %1 are the ECB's latest").arg(day));
    return keepDays(result);
}

} // namespace

int updateCommand(int argc, char **argv, QStringList arguments) {
    const QStringList operands = takeOperands(arguments);
    if (takeFlag(arguments, {"-h", "--help"})) {
        printHelp(kHelp);
        return Done;
    }
    const bool history = takeFlag(arguments, {"--history"});
    refuseOptions(arguments, QStringLiteral("update"));
    arguments += operands;
    if (arguments.size() > (history ? 1 : 0))
        throw UsageError(QStringLiteral("update takes %1: '%2'")
                             .arg(history ? QStringLiteral("one file at most")
                                          : QStringLiteral("no argument but --history"),
                                  shownInput(arguments.last())));
    if (history && arguments.size() == 1) {
        const QString path = arguments[0];
        return importHistory(readFile(path), QDir::toNativeSeparators(path));
    }

    // Downloads need Qt's event loop, which only this command runs.
    QCoreApplication app(argc, argv);
    const Setup setup = readSetup();
    setRateSources(SettingsStore().sources());
    if (history)
        return importHistory(download(rateSources().ecbHistory), rateSources().ecbHistory);
    return updateRates(setup);
}

} // namespace solvano::cli
