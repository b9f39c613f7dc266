// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms_fixture.h"

#include "support/local_http_server.h"

#include "core/sources.h"
#include "platform/errorreport.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "platform/systemvalues.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace solvano;

void processEvents() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Spelt out rather than taken from the program, like the value names the
// tests pass: a misspelt name in the program then fails the tests.
static const QString setupKey = QStringLiteral("SOFTWARE\\Marbelin\\Solvano\\Setup");

void FormsTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    ui::mapDesignFonts(); // the fonts the program's windows get
    setRegistryFilePath(folder_.filePath(QStringLiteral("registry.reg")));
    setErrorReporter([this](const QString &message) { errors_ << message; });
    useSeparator(QLatin1Char(','));
    setClock([] { return QDate(1999, 3, 14); });
    SystemValues system;
    system.localeId = QStringLiteral("00000410");
    system.resolution = QStringLiteral("800,600");
    setSystemValues(system);
    RateSources sources = RateSources::defaults();
    sources.ecb = QStringLiteral("https://127.0.0.1:9/stats/eurofxref/eurofxref-daily.xml");
    sources.teletextHost = QStringLiteral("127.0.0.1:9");
    for (QString &address : sources.quotes)
        address.replace(QRegularExpression(QStringLiteral("//[^/]+/")),
                        QStringLiteral("//127.0.0.1:9/"));
    setRateSources(sources);
    createForms();
}

void FormsTest::TearDown() {
    destroyForms();
    setErrorReporter({});
    setClock({});
    setRegistryFilePath(QString());
}

void FormsTest::useSeparator(QChar separator) {
    RegionalSettings settings;
    settings.decimalSeparator = separator;
    settings.shortDateFormat = QStringLiteral("dd/MM/yy");
    setRegionalSettings(settings);
}

void FormsTest::useSystemLocale(const QString &localeId) {
    SystemValues system = systemValues();
    system.localeId = localeId;
    setSystemValues(system);
}

void FormsTest::start() {
    Form1->show();
    processEvents();
}

void FormsTest::useRateServer(const test::LocalHttpServer &server) {
    RateSources sources = rateSources();
    sources.teletextHost = QStringLiteral("127.0.0.1:%1").arg(server.port());
    sources.quotes[2] = server.url(QStringLiteral("/quotes.txt"));
    setRateSources(sources);
}

void FormsTest::pressRatesOk(const QString &address) {
    Form4->Edit7->setText(address);
    Form4->Button1->click();
}

QStringList FormsTest::rateWindowFields() {
    const EditableRateTexts rates = Form4->rateTexts();
    return QStringList(rates.begin(), rates.end()) << Form4->Label10->text();
}

QString FormsTest::stored(const QString &name) {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(setupKey, false);
    return registry.readString(name);
}

void FormsTest::store(const QString &name, const QString &value) {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    registry.openKey(setupKey, true);
    registry.writeString(name, value);
}

void FormsOnBothSystems::SetUp() {
    FormsTest::SetUp();
    useSeparator(GetParam());
}

QString FormsOnBothSystems::local(QString text) const {
    return sep() == QLatin1Char(',') ? text : text.replace(QLatin1Char(','), QLatin1Char('.'));
}
