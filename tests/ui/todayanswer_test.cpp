// SPDX-License-Identifier: GPL-3.0-or-later
// Today's answer in every face, from one settings file and one store of past
// rates: the main window, the rates over time, the command line (one
// conversion and a batch line) and the desktop's search give the same
// digits and name the same origin and day.
#include "support/forms_fixture.h"
#include "support/test_data.h"

#include "cli/cliio.h"
#include "core/history/historystore.h"
#include "core/settings/settingsnames.h"
#include "core/updates/historyfile.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "search/searchservice.h"
#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"
#include "ui/overtimewindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>

using namespace solvano;

namespace {

const QDateTime kNow(QDate(2026, 4, 15), QTime(12, 0));

// What one face answered: the converted amount with a dot, and the words
// naming the rate (English, days as YYYY-MM-DD); none for the main window,
// whose tip speaks in sentences of its own.
struct FaceAnswer {
    QString amount;
    QString origin;
};

QString withDot(QString text) {
    return text.replace(u',', u'.');
}

class TodayAnswer : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        setClockForTesting([] { return kNow; });
        // The command line and the search find the store where the window
        // keeps it, and the ECB's address where the window has it.
        qputenv("XDG_DATA_HOME", folder_.path().toUtf8());
        QDir(folder_.path()).mkpath(QStringLiteral("solvano"));
        Registry sources;
        sources.setRootKey(RootKey::LocalMachine);
        sources.openKey(settings::kSourcesKey, true);
        sources.writeString(settings::kEcbSource, rateSourcesForTest().ecb);
    }

    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        FormsTest::TearDown();
    }

    QString historyPathForTest() const override {
        return folder_.filePath(QStringLiteral("solvano/rates.sqlite"));
    }

    solvano::AutoRefresh::Timing refreshTiming() const override {
        solvano::AutoRefresh::Timing timing;
        timing.firstCheckAfter = std::chrono::milliseconds(0);
        return timing;
    }

    void importHistory() {
        historyStore().import(readHistoryDocument(test::testData("eurofxref-hist.zip"), kNow));
    }

    // The main window's pair, typed into its amount field.
    static QString mainWindowAnswer(const QString &amount) {
        mainWindow->amountEdit->clear();
        mainWindow->amountEdit->setText(amount);
        return withDot(mainWindow->resultEdit->text());
    }

    static QString overTimeAnswer(const QString &amount, const QString &from, const QString &to) {
        ui::OverTimeWindow *window = openOverTime();
        EXPECT_TRUE(window);
        if (!window)
            return {};
        window->fromCombo->setCurrentText(from);
        window->toCombo->setCurrentText(to);
        window->dayEdit->setDate(kNow.date());
        window->amountEdit->setText(amount);
        processEvents();
        const QString answer = withDot(window->resultEdit->text());
        window->close();
        return answer;
    }

    // "100 USD = 85.71 EUR (why)": the amount and the why.
    static FaceAnswer commandAnswer(const QString &line) {
        static const QRegularExpression shape(
            QStringLiteral("^\\S+ \\S+ = (\\S+) \\S+ \\((.*)\\)$"));
        const QRegularExpressionMatch match = shape.match(line.trimmed());
        return match.hasMatch() ? FaceAnswer{match.captured(1), match.captured(2)}
                                : FaceAnswer{line, {}};
    }

    FaceAnswer command(const QStringList &arguments, const QByteArray &batch = {}) {
        QTemporaryFile input;
        if (!batch.isNull()) {
            EXPECT_TRUE(input.open());
            input.write(batch);
            input.close();
            EXPECT_TRUE(std::freopen(input.fileName().toLocal8Bit().constData(), "r", stdin));
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        cli::convertCommand(arguments);
        std::fflush(stdout);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
        // The command line sets the sources from the settings; the windows'
        // stay those of the test.
        setRateSources(rateSourcesForTest());
        EXPECT_EQ(err, "") << arguments.join(' ').toStdString();
        return commandAnswer(out);
    }

    static FaceAnswer search(const QString &id) {
        search::SearchService service(60000);
        const std::optional<search::IdentifiedAnswer> found = service.answerOfId(id);
        EXPECT_TRUE(found) << id.toStdString();
        if (!found)
            return {};
        // The search writes days for people: 13.04.2026.
        QString origin = found->answer.description;
        static const QRegularExpression day(QStringLiteral("(\\d\\d)\\.(\\d\\d)\\.(\\d{4})"));
        origin.replace(day, QStringLiteral("\\3-\\2-\\1"));
        return {withDot(found->answer.copyText), origin};
    }

    // Every face but the main window on `from` to `to`, today.
    void expectEveryFace(const QString &from, const QString &to, const FaceAnswer &expected,
                         const QString &amount = QStringLiteral("100")) {
        SCOPED_TRACE((amount + u' ' + from + u' ' + to).toStdString());
        const FaceAnswer one = command({amount, from, to});
        const FaceAnswer batch =
            command({QStringLiteral("--batch")},
                    QStringLiteral("%1 %2 %3\n").arg(amount, from, to).toUtf8());
        const FaceAnswer found = search(QStringLiteral("%1 %2 %3").arg(amount, from, to));
        const QString overTime = overTimeAnswer(amount, from, to);
        for (const auto &[face, answer] :
             {std::pair{"convert", one}, {"batch", batch}, {"search", found}}) {
            EXPECT_EQ(answer.amount, expected.amount) << face;
            EXPECT_EQ(answer.origin, expected.origin) << face;
        }
        EXPECT_EQ(overTime, expected.amount) << "rates over time";
    }

    void chooseWithNext(const QString &primary, const QString &secondary) {
        mainWindow->configureAction->trigger();
        configWindow->primaryCombo->setCurrentText(primary);
        configWindow->secondaryCombo->setCurrentText(secondary);
        configWindow->nextButton->click();
        ASSERT_FALSE(configWindow->isVisible()) << errors_.join('\n').toStdString();
    }
};

// Nothing saved: the program's start values, named as such, never as the
// ECB's; its first pair of fixed rates.
TEST_F(TodayAnswer, AFirstRunNamesTheStartValues) {
    start();
    EXPECT_EQ(mainWindowAnswer("100"), "0.05");
    expectEveryFace("ITL", "EUR", {"0.05", "fixed euro conversion rate"});
    expectEveryFace("USD", "EUR", {"85.71", "start value, not yet updated"});
    EXPECT_TRUE(mainWindow->factorLabel->toolTip().isEmpty() ||
                !mainWindow->factorLabel->toolTip().contains("ECB"));
}

// The configuration's Next, then the rates window's Next of a typed dollar
// with the configuration cancelled: the file's factor follows the rates
// saved, and every face converts 100 dollars to 83.33 euros.
TEST_F(TodayAnswer, TheRatesWindowsNextSavesItsFactor) {
    start();
    chooseWithNext("USA Dollars", "Euro");
    EXPECT_EQ(mainWindowAnswer("100"), "85.71") << mainWindow->factorLabel->text().toStdString();
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->rateEdits[0]->setText(QStringLiteral("1,2"));
    ratesWindow->nextButton->click();
    configWindow->cancelButton->click();
    EXPECT_EQ(stored("Fattore"), "1,200000");
    EXPECT_EQ(mainWindow->factorLabel->text(), "1,200000");
    EXPECT_EQ(mainWindowAnswer("100"), "83.33");
    EXPECT_EQ(command({"100", "USD", "EUR"}).amount, "83.33");
    EXPECT_EQ(search("100 USD EUR").amount, "83.33");
    EXPECT_EQ(overTimeAnswer("100", "USD", "EUR"), "83.33");
}

// The euro into the currencies it replaced: the factor's ten digits give
// the whole amounts in every face. A factor of six decimals an earlier
// version saved converts as it stands until the next save writes it whole.
TEST_F(TodayAnswer, TheEurosFormerCurrenciesConvertWhole) {
    store("Valuta1", "Euro");
    store("Valuta2", "Italian Liras");
    store("Fattore", "0,000516");
    store("Locale", "1");
    start();
    EXPECT_EQ(mainWindowAnswer("20"), "38759.69");
    expectEveryFace("EUR", "ITL", {"38759.69", "fixed euro conversion rate"}, "20");

    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    ratesWindow->nextButton->click();
    configWindow->cancelButton->click();
    EXPECT_EQ(stored("Fattore"), "0,0005164568991");
    EXPECT_EQ(mainWindow->factorLabel->text(), "0,0005164568991");
    EXPECT_EQ(mainWindowAnswer("20"), "38725.40");
    expectEveryFace("EUR", "ITL", {"38725.40", "fixed euro conversion rate"}, "20");
    expectEveryFace("EUR", "BEF", {"40339.90", "fixed euro conversion rate"}, "1000");
    expectEveryFace("EUR", "PTE", {"200482.00", "fixed euro conversion rate"}, "1000");
}

// Settings as a hand edit or another system left them, on this system.
struct FileCase {
    const char *name;
    QChar separator;
    QList<QPair<const char *, const char *>> values;
    const char *mainAmount; // 100 of the saved pair
    const char *mainOrigin;
    const char *from; // and another pair, which no saved factor serves
    const char *to;
    const char *amount;
    const char *origin;
};

class TodayAnswerOfFile : public TodayAnswer, public ::testing::WithParamInterface<FileCase> {};

TEST_P(TodayAnswerOfFile, IsTheSameInEveryFace) {
    const FileCase &c = GetParam();
    useSeparator(c.separator);
    for (const auto &[name, value] : c.values)
        store(QString::fromLatin1(name), QString::fromLatin1(value));
    start();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    const QString primary = stored("Valuta1");
    EXPECT_EQ(mainWindowAnswer("100"), c.mainAmount);
    const Currency *first = findCurrency(primary);
    const Currency *second = findCurrency(stored("Valuta2"));
    ASSERT_TRUE(first && second);
    expectEveryFace(QString(first->code), QString(second->code), {c.mainAmount, c.mainOrigin});
    expectEveryFace(c.from, c.to, {c.amount, c.origin});
}

const QList<QPair<const char *, const char *>> kSavedRates = {
    {"USD", "1,16675"}, {"BTP", "0,705455"}, {"YEN", "132,800"},    {"PCO", "2000,00"},
    {"FSV", "1,60778"}, {"CNO", "8,87140"},  {"Date", "15.12.2025"}};

QList<QPair<const char *, const char *>>
with(QList<QPair<const char *, const char *>> values,
     const QList<QPair<const char *, const char *>> &more) {
    for (const auto &value : more) {
        bool replaced = false;
        for (auto &known : values) {
            if (qstrcmp(known.first, value.first) == 0) {
                known.second = value.second;
                replaced = true;
            }
        }
        if (!replaced)
            values.append(value);
    }
    return values;
}

INSTANTIATE_TEST_SUITE_P(
    States, TodayAnswerOfFile,
    ::testing::Values(
        // A factor edited by hand is used as it stands, and said to be of an
        // origin not known.
        FileCase{"AHandEditedFactor", QLatin1Char(','),
                 with(kSavedRates, {{"Valuta1", "USA Dollars"},
                                    {"Valuta2", "Euro"},
                                    {"Fattore", "2,000000"},
                                    {"format", "comma"}}),
                 "50.00", "where the exchange rate factor came from is not known", "GBP", "EUR",
                 "141.75", "ECB reference rate of 2025-12-15"},
        // A pair edited by hand keeps the factor of the pair before it.
        FileCase{"AHandEditedPair", QLatin1Char(','),
                 with(kSavedRates, {{"Valuta1", "UK Pounds"},
                                    {"Valuta2", "Euro"},
                                    {"Fattore", "1,166750"},
                                    {"format", "comma"}}),
                 "85.71", "where the exchange rate factor came from is not known", "USD", "EUR",
                 "85.71", "ECB reference rate of 2025-12-15"},
        // A rate that does not read is its default, a start value, on a
        // comma and on a dot system alike.
        FileCase{"AnUnreadableRateOnACommaSystem", QLatin1Char(','),
                 with(kSavedRates, {{"USD", "abc"},
                                    {"Valuta1", "UK Pounds"},
                                    {"Valuta2", "Euro"},
                                    {"Fattore", "0,705455"},
                                    {"format", "comma"}}),
                 "141.75", "ECB reference rate of 2025-12-15", "USD", "EUR", "85.40",
                 "start value, not yet updated"},
        FileCase{"AnUnreadableRateOnADotSystem", QLatin1Char('.'),
                 with(kSavedRates, {{"USD", "abc"},
                                    {"Valuta1", "UK Pounds"},
                                    {"Valuta2", "Euro"},
                                    {"Fattore", "0.705455"},
                                    {"format", "dot"}}),
                 "141.75", "ECB reference rate of 2025-12-15", "USD", "EUR", "85.40",
                 "start value, not yet updated"},
        // Written on a comma system, read on a dot one: with its own mark.
        FileCase{"AFileOfACommaSystemOnADotOne", QLatin1Char('.'),
                 with(kSavedRates, {{"Valuta1", "Euro"},
                                    {"Valuta2", "Norvegian Crowns"},
                                    {"Fattore", "0,1127217801"},
                                    {"format", "comma"}}),
                 "887.14", "ECB reference rate of 2025-12-15", "USD", "EUR", "85.71",
                 "ECB reference rate of 2025-12-15"}),
    [](const ::testing::TestParamInfo<FileCase> &info) { return std::string(info.param.name); });

// The ECB's whole history imported before the first start: today is its
// newest day in every face, and the window keeps it as the refresh would.
TEST_F(TodayAnswer, TheNewestDayHeldIsToday) {
    importHistory();
    start();
    windows->startRefreshAfterFirstPaint();
    ASSERT_TRUE(QTest::qWaitFor([] { return stored("Date") == "13.04.2026"; }, 5000))
        << stored("Date").toStdString();
    EXPECT_EQ(stored("USD"), "1,1684");
    const FaceAnswer expected{"85.59", "ECB reference rate of 2026-04-13"};
    expectEveryFace("USD", "EUR", expected);
    chooseWithNext("USA Dollars", "Euro");
    EXPECT_EQ(mainWindowAnswer("100"), expected.amount);
}

} // namespace
