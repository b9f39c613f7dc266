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

// Updates the stored rates from the ECB's daily document, or fills the history store from a
// history document that is read from a file or downloaded. updateCommand() picks the way. A given
// file is read and imported without an event loop; both downloads need the QCoreApplication
// created first and the rate sources set. An ordinary update saves the settings first and then
// adds the document's days to the history, so its exit status can be Failed although the rates
// were saved.
QByteArray readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(sentence(CommandLineText::FileUnreadable)
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Refuses a file known to be too large before reading any of it.
    if (file.size() > kMaxDocumentBytes)
        throw Error(sentence(CommandLineText::FileTooLarge).arg(QDir::toNativeSeparators(path)));
    // One byte more than allowed is asked for, because size() can be too low for a pipe or a file
    // still growing; getting that extra byte proves the content too long.
    QByteArray bytes = file.read(kMaxDocumentBytes + 1);
    if (bytes.size() > kMaxDocumentBytes)
        throw Error(sentence(CommandLineText::FileTooLarge).arg(QDir::toNativeSeparators(path)));
    return bytes;
}

int importHistory(const QByteArray &bytes, const QString &from) {
    Progress progress;
    progress.show(sentence(CommandLineText::Reading).arg(from));
    // The document is read in full before the store is opened, so one that cannot be read changes
    // nothing there.
    const HistoryDocument document = readHistoryDocument(bytes, currentTime());
    HistoryStore store;
    progress.show(sentence(CommandLineText::Importing)
                      .arg(document.days.size())
                      .arg(QDir::toNativeSeparators(store.path())));
    const HistoryImport imported = store.import(document);
    // Clears the progress line before the messages below, which would otherwise start on top of
    // it.
    progress.clear();
    if (!imported.setAsidePath.isEmpty())
        printError(QStringLiteral("The rates database %1 %2; it was set aside as %3 and a new one "
                                  "begun")
                       .arg(QDir::toNativeSeparators(store.path()), imported.setAsideReason,
                            QDir::toNativeSeparators(imported.setAsidePath)));
    printOut(
        sentence(CommandLineText::Imported)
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
        // Ticks that come while the client is idle draw nothing.
        if (updater.client().isBusy())
            progress.show(sentence(CommandLineText::Downloading)
                              .arg(shownInput(address, 200))
                              .arg(updater.bytesReceived() / 1024));
    });
    ticker.start(200);
    RateUpdater::Result result;
    updater.start(
        address, SourceKind::Ecb, [] { return false; },
        [&result](RateUpdater::Result read) {
            // The result outlives the callback in the local variable; quit() then lets exec()
            // below return.
            result = std::move(read);
            QCoreApplication::quit();
        });
    QCoreApplication::exec();
    progress.clear();
    // Only a failure of the rates themselves is thrown. One that concerns the days stays in
    // daysFailure for keepDays(), so the rates can still be saved.
    if (result.failure)
        std::rethrow_exception(result.failure);
    return result;
}

// After the settings' save, in a transaction of its own: a failure here
// leaves that save in place.
int keepDays(const RateUpdater::Result &result) {
    try {
        // Rethrown here so that days that could not be read and days that could not be stored
        // share one message and the status Failed.
        if (result.daysFailure)
            std::rethrow_exception(result.daysFailure);
        // A result without days is no failure and leaves the store unopened.
        if (result.days)
            HistoryStore().import(*result.days);
        return Done;
    } catch (const Error &error) {
        printError(sentence(CommandLineText::DaysNotAdded).arg(error.message()));
        return Failed;
    }
}

// Uses the stored address, or the ECB's own where none is stored. The address is classified before
// the download, so one of another kind is refused without a request being sent.
int updateRates(const Setup &setup) {
    const QString address = setup.stored.address.value_or(rateSources().ecb);
    if (classifySource(address, rateSources()) != SourceKind::Ecb)
        throw Error(sentence(CommandLineText::NotEcbAddress).arg(shownInput(address, 2048)));
    const RateUpdater::Result result = fetchEcbRates(address);
    const DocumentRates &document = result.document;
    // Decided under the settings' lock from the file as it is then.
    const RefreshSave saved = SettingsStore().saveRefresh(document, address);
    // The document's day as the rest of the command line writes days.
    const QString written = document.day.value_or(QString());
    // A day such as 31.01.2024 is parsed and rewritten in ISO style. Text that is no such date, or
    // a missing day, goes through shownInput() instead.
    const QDate asDate = QDate::fromString(written, QStringLiteral("dd.MM.yyyy"));
    const QString day = asDate.isValid() ? dayText(asDate, DayStyle::Iso) : shownInput(written);
    if (saved.written)
        printOut(sentence(CommandLineText::SavedEcbRates).arg(day));
    else
        printOut(sentence(CommandLineText::SavedAreLatest).arg(day));
    // Runs whether or not the settings were written: a document no newer than the saved rates may
    // still bring days to the history.
    return keepDays(result);
}

} // namespace

int updateCommand(int argc, char **argv, QStringList arguments) {
    const QStringList operands = takeOperands(arguments);
    if (takeFlag(arguments, {"-h", "--help"})) {
        printHelp(CommandLineText::UpdateHelp);
        return Done;
    }
    const bool history = takeFlag(arguments, {"--history"});
    refuseOptions(arguments, QStringLiteral("update"));
    arguments += operands;
    // With --history one operand, the file, is allowed; without it none. The message quotes the
    // last operand given.
    if (arguments.size() > (history ? 1 : 0))
        throw UsageError(
            sentence(history ? CommandLineText::UpdateOneFile : CommandLineText::UpdateArgument)
                .arg(shownInput(arguments.last())));
    // A local file is done with here, before the QCoreApplication is created.
    if (history && arguments.size() == 1) {
        const QString path = arguments[0];
        return importHistory(readFile(path), QDir::toNativeSeparators(path));
    }

    // Downloads need Qt's event loop, which only this command runs.
    QCoreApplication app(argc, argv);
    const Setup setup = readSetup();
    // Must come before rateSources() is read below and in updateRates().
    setRateSources(SettingsStore().sources());
    if (history)
        return importHistory(download(rateSources().ecbHistory), rateSources().ecbHistory);
    return updateRates(setup);
}

} // namespace solvano::cli
