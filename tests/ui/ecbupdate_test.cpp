// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"
#include "support/local_http_server.h"
#include "support/local_tls_server.h"
#include "support/test_data.h"

#include "core/currencies/sources.h"
#include "platform/clock.h"
#include "platform/tlstrust.h"
#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using solvano::test::HttpResponse;
using solvano::test::LocalHttpServer;
using solvano::test::LocalTlsServer;
using solvano::test::makeTestCertificate;

namespace {

QByteArray sample() {
    return solvano::test::testData("eurofxref-daily.xml");
}

// The rates window's Ok with the ECB's address pointed at a local server.
class EcbUpdate : public FormsOnBothSystems {
protected:
    void SetUp() override {
        FormsOnBothSystems::SetUp();
        // The day after the sample's.
        solvano::setClockForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(12, 0)); });
        server_.setResponse(path_, HttpResponse::ok(sample()));
        useEcbAddress(server_.url(path_));
        // The notation that matches the system, as a user would choose.
        configWindow->dotNotationBox->setChecked(sep() == QLatin1Char('.'));
        before_ = rateWindowFields();
    }

    static void useEcbAddress(const QString &address) {
        solvano::RateSources sources = solvano::rateSources();
        sources.ecb = address;
        solvano::setRateSources(sources);
    }
    // The sample's rates on this system; the peso keeps its text.
    QStringList sampleFields() const {
        return {local("1,1734"), local("0,87815"), local("182,41"), before_[3],
                local("0,9352"), local("11,8125"), "15.12.2026"};
    }

    const QString path_ = QStringLiteral("/stats/eurofxref/eurofxref-daily.xml");
    LocalHttpServer server_;
    QStringList before_;
};

TEST_P(EcbUpdate, TheSampleFillsFiveRatesAndTheDay) {
    pressRatesOk(server_.url(path_));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(rateWindowFields(), sampleFields());
    EXPECT_EQ(ratesWindow->addressEdit->text(), server_.url(path_));
}

TEST_P(EcbUpdate, ADocumentWithoutAPoundChangesNothing) {
    QByteArray broken = sample();
    broken.replace("<Cube currency='GBP' rate='0.87815'/>", "");
    server_.setResponse(path_, HttpResponse::ok(broken));
    pressRatesOk(server_.url(path_));
    EXPECT_EQ(errors_, QStringList({"The ECB document has no rate for GBP"}));
    EXPECT_EQ(rateWindowFields(), before_);
}

// The updated rates reach the conversion: configuration Next keeps them,
// and the peso, which the ECB does not publish, its start value.
TEST_P(EcbUpdate, ConfigurationNextConvertsWithTheUpdatedDollar) {
    start();
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    configWindow->dotNotationBox->setChecked(sep() == QLatin1Char('.'));
    before_ = rateWindowFields();
    pressRatesOk(server_.url(path_));
    configWindow->primaryCombo->setCurrentText(QStringLiteral("Euro"));
    configWindow->secondaryCombo->setCurrentText(QStringLiteral("USA Dollars"));
    configWindow->nextButton->click();

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(mainWindow->factorLabel->text(), local("0,8522243054")); // 1 / 1.1734
    QStringList expected = sampleFields();
    expected[3] = before_[3];
    EXPECT_EQ(rateWindowFields(), expected);
    EXPECT_EQ(ratesWindow->addressEdit->text(), server_.url(path_));
}

// The ECB's other currencies travel with the five: Ok brings them into the
// model, the rates window's Next saves them with their day, and the
// configuration's Next takes a code for its currency and converts with them.
// The lev stays at its fixed rate though the sample still lists it.
TEST_P(EcbUpdate, TheOtherCurrenciesTravelWithTheFive) {
    start();
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    pressRatesOk(server_.url(path_));
    ratesWindow->nextButton->click();
    EXPECT_EQ(stored("ECB.SEK"), "10.9455 2026-12-15");
    EXPECT_EQ(stored("ECB.IDR"), "19551.33 2026-12-15");
    EXPECT_EQ(stored("ECB.BGN"), "");

    configWindow->primaryCombo->setCurrentText(QStringLiteral("sek"));
    configWindow->secondaryCombo->setCurrentText(QStringLiteral("bgn"));
    configWindow->nextButton->click();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(configWindow->primaryCombo->currentText(), "Swedish Crowns");
    EXPECT_EQ(configWindow->secondaryCombo->currentText(), "Bulgarian Leva");
    // Beyond the first seventeen, by ISO code.
    EXPECT_EQ(stored("Valuta1"), "SEK");
    EXPECT_EQ(stored("Valuta2"), "BGN");
    EXPECT_EQ(mainWindow->factorLabel->text(), local("5,596345")); // 10.9455 / 1.95583
    // In the language shown, Italian here.
    EXPECT_EQ(mainWindow->factorLabel->accessibleDescription(),
              "Corone svedesi: tasso di riferimento della BCE del 15.12.2026.\n"
              "Leva bulgari: tasso di conversione fisso dell'euro.");
}

// Before any document brought its rate, an ECB currency without a field
// cannot be chosen: the box names it and says how to get it, and nothing
// changes.
TEST_P(EcbUpdate, AnEcbCurrencyWithoutARateChangesNothing) {
    start();
    const QString factor = mainWindow->factorLabel->text();
    const QStringList rates = rateWindowFields();
    mainWindow->configureAction->trigger();
    configWindow->primaryCombo->setCurrentText(QStringLiteral("Euro"));
    configWindow->secondaryCombo->setCurrentText(QStringLiteral("Polish Zlotys"));
    configWindow->nextButton->click();
    EXPECT_EQ(errors_, QStringList({QString::fromUtf8(
                           "Non c'è ancora un tasso di cambio per Zloty polacchi (PLN). Il suo "
                           "tasso viene dalla BCE: premere Ok nella finestra dei tassi "
                           "(Avanzate...) con l'indirizzo della BCE, o attendere "
                           "l'aggiornamento automatico.")}));
    EXPECT_EQ(mainWindow->factorLabel->text(), factor);
    EXPECT_EQ(model->conversion().secondary, "Euro");
    EXPECT_EQ(rateWindowFields(), rates);
    EXPECT_EQ(stored("Valuta2"), "");
    EXPECT_TRUE(configWindow->isVisible());
}

// https with the program's own trust: a certificate the test trusts through
// the test-only hook works; an untrusted or expired one, or one made out for
// another host, is refused with a message and changes nothing.
TEST_P(EcbUpdate, HttpsTrustsOnlyWhatItShould) {
    const auto forLocalHost = makeTestCertificate(folder_.path(), QStringLiteral("127.0.0.1"));
    const auto otherHost = makeTestCertificate(folder_.path(), QStringLiteral("rates.invalid"));
    const auto expired = makeTestCertificate(folder_.path(), QStringLiteral("127.0.0.1"), true);
    struct Case {
        const char *name;
        solvano::test::TestCertificate served;
        bool trusted;
        const char *error; // a part of the message; null when it works
    };
    const Case cases[] = {
        {"untrusted", forLocalHost, false, "not signed by an authority this system trusts"},
        {"made out for another host", otherHost, true, "made out for another host"},
        {"expired", expired, true, "it has expired"},
        {"trusted", forLocalHost, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        LocalTlsServer tls(c.served);
        tls.setBody(sample());
        solvano::trustForTests(c.trusted ? QList<QSslCertificate>{c.served.authority}
                                         : QList<QSslCertificate>{});
        useEcbAddress(tls.url(path_));
        pressRatesOk(tls.url(path_));
        if (c.error) {
            ASSERT_EQ(errors_.size(), 1);
            EXPECT_TRUE(errors_[0].startsWith(QLatin1String("The certificate of 127.0.0.1 is "
                                                            "not trusted: ")) &&
                        errors_[0].contains(QLatin1String(c.error)))
                << errors_[0].toStdString();
            EXPECT_EQ(rateWindowFields(), before_);
        } else {
            EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
            EXPECT_EQ(rateWindowFields(), sampleFields());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, EcbUpdate, ::testing::Values(QLatin1Char(','), QLatin1Char('.')));

} // namespace
