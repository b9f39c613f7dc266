// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms_fixture.h"

#include "support/local_http_server.h"
#include "support/setup_values.h"

#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/settings/model.h"
#include "core/settings/settingsstore.h"
#include "core/updates/documentreader.h"
#include "platform/clock.h"
#include "platform/downloadbuffer.h"
#include "platform/errorreport.h"
#include "platform/httpclient.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "platform/systemvalues.h"
#include "platform/tlstrust.h"
#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/overtimewindow.h"
#include "ui/pairchartview.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace solvano;

// Sets up the program's windows for a test in a controlled process: a registry file and history
// database in a temporary folder, a fixed clock, chosen regional and system values, and loopback
// rate addresses. SetUp installs these process-wide values before it builds the model, settings
// store and windows, and TearDown destroys the windows before putting the values back. In between,
// tests show the windows, drive them through the public pointers and wait for rate updates by
// running the event loop. A restart rebuilds the windows over the same files.
void processEvents() {
    // Handling one batch of events can post more; a few passes let short chains settle, and the
    // fixed count ends even if events keep coming.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Defaulted here, where the includes make the types owned through unique_ptr complete.
FormsTest::FormsTest() = default;
FormsTest::~FormsTest() = default;

void FormsTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    ui::mapDesignFonts(); // the fonts the program's windows get
    setRegistryFilePath(folder_.filePath(QStringLiteral("registry.reg")));
    // Captures the fixture, so TearDown must clear it before the fixture is gone.
    setErrorReporter([this](const QString &message) { errors_ << message; });
    useSeparator(QLatin1Char(','));
    setClockForTesting([] { return QDateTime(QDate(1999, 3, 14), QTime(12, 0)); });
    SystemValues system;
    system.localeId = QStringLiteral("00000410");
    system.resolution = QStringLiteral("800,600");
    setSystemValues(system);
    setRateSources(rateSourcesForTest());

    createWindows();
}

void FormsTest::createWindows() {
    model_ = std::make_unique<Model>();
    store_ = std::make_unique<SettingsStore>();
    // destroyWindows() leaves the history store alone, so after a restart the new windows get the
    // same one.
    if (!history_)
        // As the program's: the window's thread waits within its stall bound.
        history_ = std::make_unique<HistoryStore>(historyPathForTest(), kWindowStoreBusyTimeout);
    windows_ =
        std::make_unique<ui::Windows>(*model_, *store_, refreshTiming(),
                                      ui::OverTimeNeeds{history_.get(), [](QWidget *parent) {
                                                            return new ui::PairChartView(parent);
                                                        }});
    // Plain pointers into the owned objects; a copy a test took before restart() dangles
    // afterwards.
    model = model_.get();
    windows = windows_.get();
    mainWindow = &windows_->main();
    configWindow = &windows_->configuration();
    helpWindow = &windows_->help();
    ratesWindow = &windows_->rates();
}

QString FormsTest::historyPathForTest() const {
    return folder_.filePath(QStringLiteral("rates.sqlite"));
}

// Goes through the main window's action as a user would, and returns null if that opened no
// window.
ui::OverTimeWindow *FormsTest::openOverTime() {
    mainWindow->overTimeAction->trigger();
    processEvents();
    return windows->hasOverTime() ? &windows->overTime() : nullptr;
}

void FormsTest::destroyWindows() {
    // The windows were built on references to the model and the store, so they go first.
    windows_.reset();
    store_.reset();
    model_.reset();
    model = nullptr;
    windows = nullptr;
    mainWindow = nullptr;
    configWindow = nullptr;
    helpWindow = nullptr;
    ratesWindow = nullptr;
}

// Only what was saved can survive, since the model and settings store are new; the registry file,
// clock and other process-wide values stay as the test left them.
void FormsTest::restart() {
    destroyWindows();
    createWindows();
    start();
}

RateSources FormsTest::rateSourcesForTest() const {
    RateSources sources = RateSources::defaults();
    sources.ecb = QStringLiteral("https://127.0.0.1:9/stats/eurofxref/eurofxref-daily.xml");
    sources.ecbHistory = QStringLiteral("http://127.0.0.1:9/stats/eurofxref/eurofxref-hist.zip");
    sources.ecb90Days = QStringLiteral("http://127.0.0.1:9/stats/eurofxref/eurofxref-hist-90d.xml");
    sources.teletextHost = QStringLiteral("127.0.0.1:9");
    for (QString &address : sources.quotes)
        address.replace(QRegularExpression(QStringLiteral("//[^/]+/")),
                        QStringLiteral("//127.0.0.1:9/"));
    return sources;
}

// Everything SetUp changed for the whole process goes back here.
void FormsTest::TearDown() {
    // First, while the test's reporter, clock and registry path still apply to whatever the
    // windows do as they close.
    destroyWindows();
    setErrorReporter({});
    setClockForTesting({});
    setRegistryFilePath(QString());
    setRegionalSettings(RegionalSettings::fromSystem());
    setSystemValues(SystemValues{SystemValues::localeIdFromProcess(), QString()});
    setRateSources(RateSources::defaults());
    setSavePointHookForTesting({});
    DownloadBuffer::setAllocationHookForTesting({});
    trustForTests({});
    DocumentReader::setReadHookForTesting({});
}

// Replaces the regional settings as a whole, so other fields return to their defaults.
void FormsTest::useSeparator(QChar separator) {
    RegionalSettings settings;
    settings.decimalSeparator = separator;
    settings.shortDateFormat = QStringLiteral("dd/MM/yy");
    setRegionalSettings(settings);
}

void FormsTest::useSystemLocale(const QString &localeId) {
    // Starts from the current values so that a resolution set earlier is kept.
    SystemValues system = systemValues();
    system.localeId = localeId;
    setSystemValues(system);
}

void FormsTest::useScreenResolution(const QString &resolution) {
    SystemValues system = systemValues();
    system.resolution = resolution;
    setSystemValues(system);
}

void FormsTest::start() {
    mainWindow->show();
    processEvents();
}

void FormsTest::useRateServer(const test::LocalHttpServer &server) {
    // Builds on the current sources: addresses not changed here keep pointing where they did.
    RateSources sources = rateSources();
    sources.teletextHost = QStringLiteral("127.0.0.1:%1").arg(server.port());
    sources.quotes[2] = server.url(QStringLiteral("/quotes.txt"));
    setRateSources(sources);
}

void FormsTest::pressRatesOk(const QString &address) {
    ratesWindow->addressEdit->setText(address);
    // Created before the click so that no signal is missed.
    QSignalSpy finished(ratesWindow, &ui::RatesWindow::updateFinished);
    ratesWindow->okButton->click();
    // A refused Ok (busy) ends at once, without a download.
    if (ratesWindow->isUpdating()) {
        // Waits up to three minutes. A failed ASSERT leaves only this helper; the calling test
        // runs on unless it checks for the failure.
        ASSERT_TRUE(finished.wait(180000)) << "the rates update did not end";
    }
}

void FormsTest::waitForRatesUpdate() {
    if (!ratesWindow->isUpdating())
        return;
    QSignalSpy finished(ratesWindow, &ui::RatesWindow::updateFinished);
    ASSERT_TRUE(finished.wait(180000)) << "the rates update did not end";
}

// The edits' texts in their own order, with the date label always last.
QStringList FormsTest::rateWindowFields() {
    QStringList fields;
    for (const QLineEdit *field : ratesWindow->rateEdits)
        fields << field->text();
    return fields << ratesWindow->rateDateLabel->text();
}

QString FormsTest::stored(const QString &name) {
    return test::readSetupValue(name);
}

void FormsTest::store(const QString &name, const QString &value) {
    // An empty result means the value was written; anything else is shown in the failure.
    ASSERT_EQ(test::writeSetupValue(name, value), "");
}

void FormsOnBothSystems::SetUp() {
    // The base sets a comma, so the parameter's separator has to be applied after it.
    FormsTest::SetUp();
    useSeparator(GetParam());
}

QString FormsOnBothSystems::local(QString text) const {
    // Expected texts are written with a comma: "1936,27" stays so or becomes "1936.27". Every
    // comma is replaced, not just a decimal one.
    return sep() == QLatin1Char(',') ? text : text.replace(QLatin1Char(','), QLatin1Char('.'));
}
