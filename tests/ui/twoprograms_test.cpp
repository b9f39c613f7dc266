// SPDX-License-Identifier: GPL-3.0-or-later
#include "autorefresh_fixture.h"

#include "core/currencies/currency.h"
#include "core/settings/settingsstore.h"
#include "platform/filelock.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "support/setup_values.h"
#include "ui/configurationwindow.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <random>

namespace {

using namespace refresh_test;

struct Pair {
    const char *primary;
    const char *secondary;
};

// Pairs whose factors never meet: each of the rates the steps give lies in
// a range of its own.
constexpr Pair kPairs[] = {
    {"USA Dollars", "Euro"},    {"Japanese YEN", "Euro"}, {"Euro", "UK Pounds"},
    {"Italian Liras", "Euro"},  {"Swiss Francs", "Euro"}, {"Japanese YEN", "USA Dollars"},
    {"Swedish Crowns", "Euro"}, {"German Marks", "Euro"},
};

const char *const kRateNames[] = {"USD", "BTP", "YEN", "PCO", "FSV", "CNO"};

// Two programs' models and windows on one settings file, driven by a few
// hundred random steps: the configuration's Next, the rates window's Next
// (typed rates, as after Ok), the automatic refresh, saves that fail (the
// file read-only or its lock held), and hand edits of the pair. After every
// step but a hand edit the file's factor is the factor of its pair: computed
// from the file's rates, or one a program computed for that very pair (the
// rates window's Next keeps rates without a new factor, as designed); each
// pair's rates lie in a range of their own, so no pair's factor is
// another's. A refresh that wrote leaves exactly the factor of the file's
// pair from the file's rates, and its program shows the file.
class TwoPrograms : public AutoRefresh {
protected:
    struct Program {
        std::unique_ptr<solvano::Model> model;
        std::unique_ptr<solvano::SettingsStore> store;
        std::unique_ptr<ui::Windows> windows;
    };

    void SetUp() override {
        AutoRefresh::SetUp();
        store("Valuta1", "USA Dollars");
        store("Valuta2", "Euro");
        store("Fattore", "1,100000");
        for (int i = 0; i < 6; ++i)
            store(kRateNames[i], QStringList{"1,1", "0,85", "160", "4000", "0,95", "11,5"}[i]);
        store("Date", "01.12.2026");
        store("site", ecbAddress());
        setClock(frankfurt(1, 17));
        start();
        second_.model = std::make_unique<solvano::Model>();
        second_.store = std::make_unique<solvano::SettingsStore>();
        second_.windows =
            std::make_unique<ui::Windows>(*second_.model, *second_.store, refreshTiming());
        second_.windows->main().show();
        processEvents();
    }
    void TearDown() override {
        QFile::setPermissions(solvano::registryFilePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        second_.windows.reset();
        second_.store.reset();
        second_.model.reset();
        AutoRefresh::TearDown();
    }
    // Only the steps check.
    solvano::AutoRefresh::Timing refreshTiming() const override {
        return {std::chrono::hours(1), std::chrono::hours(1), std::chrono::hours(1)};
    }

    ui::Windows &program(int index) { return index == 0 ? *windows : *second_.windows; }

    // The factor of the file's pair from the file's rates, as every face
    // reads them.
    static std::optional<QString> factorFromFile() {
        solvano::SettingsStore reader;
        const solvano::StoredSettings file = reader.load();
        if (!file.choice)
            return std::nullopt;
        const QChar separator = solvano::regionalSettings().decimalSeparator;
        try {
            return solvano::factorFromBook(file.choice->primary, file.choice->secondary,
                                           file.rates.forConversion(separator), separator,
                                           solvano::RatesRead::PairOnly);
        } catch (const solvano::Error &) {
            return std::nullopt;
        }
    }
    static QString pairKey(const QString &primary, const QString &secondary) {
        return primary + QLatin1Char('/') + secondary;
    }
    // The file's pair by the table's names, whether kept by name or by code.
    static QString filePair() {
        return pairKey(solvano::currencyNameOfSaved(stored("Valuta1")),
                       solvano::currencyNameOfSaved(stored("Valuta2")));
    }

    // A failing save for the step, or none.
    struct Failure {
        std::optional<solvano::FileLock> lock;
        bool readOnly = false;
    };
    void failSaves(Failure &failure, int kind) {
        if (kind == 1) {
            failure.readOnly = true;
            QFile::setPermissions(solvano::registryFilePath(), QFileDevice::ReadOwner);
        } else if (kind == 2) {
            failure.lock.emplace(solvano::registryFilePath() + QStringLiteral(".lock"), 0);
        }
    }
    static void endFailure(Failure &failure) {
        failure.lock.reset();
        if (failure.readOnly)
            QFile::setPermissions(solvano::registryFilePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    static QByteArray documentOf(QDate day, double dollar, double yen, double pound, double franc,
                                 double crown) {
        QByteArray document = sample();
        auto replaceRate = [&](const char *code, double value) {
            const QByteArray prefix = QByteArray("currency='") + code + "' rate='";
            const qsizetype at = document.indexOf(prefix);
            const qsizetype end = document.indexOf('\'', at + prefix.size());
            document.replace(at + prefix.size(), end - at - prefix.size(),
                             QByteArray::number(value, 'f', 4));
        };
        replaceRate("USD", dollar);
        replaceRate("JPY", yen);
        replaceRate("GBP", pound);
        replaceRate("CHF", franc);
        replaceRate("NOK", crown);
        return document.replace("time='2026-12-15'",
                                "time='" + day.toString(Qt::ISODate).toLatin1() + "'");
    }

    Program second_;
};

TEST_F(TwoPrograms, TheFilesFactorAlwaysBelongsToItsPair) {
    std::mt19937 random(28);
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    auto between = [&random](double low, double high) {
        return low + (high - low) * double(random() % 10000) / 10000.0;
    };
    bool handEdited = false;
    QDate day(2026, 12, 1);
    int refreshes = 0, nexts = 0, failedSaves = 0, handEdits = 0, adopted = 0;

    for (int step = 0; step < 300; ++step) {
        const int who = below(2);
        ui::Windows &p = program(who);
        const int kind = below(10);
        Failure failure;
        const QString fileBefore = filePair() + QLatin1Char('=') + stored("Fattore");
        SCOPED_TRACE("step " + std::to_string(step) + ", program " + std::to_string(who) +
                     ", kind " + std::to_string(kind) + ", file " + fileBefore.toStdString());
        if (kind < 3) {
            // The configuration's Next.
            const Pair &pair = kPairs[below(int(std::size(kPairs)))];
            const int failing = below(6);
            failSaves(failure, failing);
            p.main().configureAction->trigger();
            p.configuration().primaryCombo->setCurrentText(QString::fromLatin1(pair.primary));
            p.configuration().secondaryCombo->setCurrentText(QString::fromLatin1(pair.secondary));
            const QString mainBefore = p.main().primaryLabel->text() + p.main().factorLabel->text();
            p.configuration().nextButton->click();
            endFailure(failure);
            if (p.configuration().isVisible()) {
                // Failed: nothing changed in the file or the program.
                ++failedSaves;
                EXPECT_EQ(filePair() + QLatin1Char('=') + stored("Fattore"), fileBefore);
                EXPECT_EQ(p.main().primaryLabel->text() + p.main().factorLabel->text(), mainBefore);
                p.configuration().cancelButton->click();
            } else {
                ++nexts;
                EXPECT_EQ(filePair(), pairKey(pair.primary, pair.secondary));
                EXPECT_EQ(p.main().factorLabel->text(), stored("Fattore"));
                handEdited = false;
            }
        } else if (kind < 5) {
            // Rates typed (as Ok brings them) and kept with the rates window's Next.
            failSaves(failure, below(6));
            p.main().configureAction->trigger();
            p.configuration().advancedButton->click();
            p.rates().rateEdits[0]->setText(
                QString::number(between(1.0, 1.5), 'f', 4).replace('.', ','));
            p.rates().rateEdits[2]->setText(
                QString::number(between(150, 200), 'f', 2).replace('.', ','));
            p.rates().nextButton->click();
            endFailure(failure);
            if (p.rates().isVisible())
                ++failedSaves;
            p.configuration().cancelButton->click();
        } else if (kind < 8) {
            // The automatic refresh, of a newer working day.
            do
                day = day.addDays(1);
            while (day.dayOfWeek() > 5);
            server_.setResponse(path_, HttpResponse::ok(documentOf(
                                           day, between(1.0, 1.5), between(150, 200),
                                           between(0.8, 0.9), between(0.9, 1.0), between(11, 12))));
            setClock(QDateTime(day, QTime(17, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
            failSaves(failure, below(8));
            QSignalSpy adoptions(&p.refresh(), &solvano::AutoRefresh::adoptedFile);
            p.refresh().check();
            ASSERT_TRUE(QTest::qWaitFor([&p] { return !p.refresh().downloading(); }, 10000));
            processEvents();
            endFailure(failure);
            ++refreshes;
            adopted += int(adoptions.count());
            if (stored("Date") == day.toString(QStringLiteral("dd.MM.yyyy"))) {
                // It wrote: the factor of the file's pair from the file's rates,
                // and the program shows the file.
                EXPECT_EQ(stored("Fattore"), factorFromFile().value_or(QString()));
                EXPECT_EQ(p.main().primaryLabel->text(),
                          solvano::currencyNameOfSaved(stored("Valuta1")));
                EXPECT_EQ(p.main().secondaryLabel->text(),
                          solvano::currencyNameOfSaved(stored("Valuta2")));
                EXPECT_EQ(p.main().factorLabel->text(), stored("Fattore"));
                handEdited = false;
            }
        } else if (kind < 9) {
            // A hand edit of the pair, the factor left as it was.
            const Pair &pair = kPairs[below(int(std::size(kPairs)))];
            ASSERT_EQ(solvano::test::writeSetupValue("Valuta1", pair.primary), "");
            ASSERT_EQ(solvano::test::writeSetupValue("Valuta2", pair.secondary), "");
            handEdited = true;
            ++handEdits;
        } else {
            // A hand edit of a rate, the factor left as it was.
            ASSERT_EQ(solvano::test::writeSetupValue(
                          "USD", QString::number(between(1.0, 1.5), 'f', 4).replace('.', ',')),
                      "");
            handEdited = true;
            ++handEdits;
        }
        errors_.clear();
        if (handEdited)
            continue;
        // Whatever saved last, the file's factor is its pair's from its rates.
        const QString factor = stored("Fattore");
        const std::optional<QString> fromRates = factorFromFile();
        EXPECT_TRUE(fromRates && solvano::isFactorOf(factor, *fromRates))
            << filePair().toStdString() << " = " << factor.toStdString() << ", from its rates "
            << fromRates.value_or("none").toStdString();
        if (HasFailure())
            break;
    }
    // The sequence ran every kind of step.
    EXPECT_GT(refreshes, 30);
    EXPECT_GT(nexts, 20);
    EXPECT_GT(failedSaves, 10);
    EXPECT_GT(handEdits, 10);
    EXPECT_GT(adopted, 10);
}

} // namespace
