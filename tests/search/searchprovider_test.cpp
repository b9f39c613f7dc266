// SPDX-License-Identifier: GPL-3.0-or-later
// The search provider as GNOME Shell and KRunner call it, on the private
// session bus run-search-tests starts: D-Bus activation, the answers of
// both interfaces, Klipper's copy, the window opened in a running Solvano
// (a fake one on the bus, reached through `solvano show`), bad calls, what
// it never writes, and its leaving when idle.
#include "core/currencies/sources.h"
#include "core/history/historystore.h"
#include "core/settings/settingsstore.h"
#include "core/updates/historyfile.h"
#include "platform/registry.h"
#include "support/qt_printers.h"
#include "support/setup_values.h"
#include "support/store_holder.h"
#include "support/test_data.h"

#include <QCryptographicHash>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

using namespace solvano;

namespace {

// The provider's address on the bus. The tests never start the program themselves: a method call
// to this service name makes the bus start it when nobody owns the name, so the first call of a
// test may also be the one that launches it.
const QString kService = QStringLiteral("org.example.solvano.SearchProvider");
const QString kPath = QStringLiteral("/org/example/solvano/SearchProvider");
const QString kGnome = QStringLiteral("org.gnome.Shell.SearchProvider2");
const QString kKRunner = QStringLiteral("org.kde.krunner1");

// The process-wide shared connection. The tests send their calls through it and the fakes are
// registered on it, so the fakes answer only while this process runs its event loop.
QDBusConnection bus() {
    return QDBusConnection::sessionBus();
}

// Sends one call and blocks for up to ten seconds without running the event loop. A fake in this
// process therefore can't answer until the call has returned, which is why the tests wait on a
// signal spy afterwards. A D-Bus error or a timeout comes back as an ErrorMessage, so callers
// check the type before they use the arguments.
QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments,
                  const QString &service = kService, const QString &path = kPath) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus().call(message, QDBus::Block, 10000);
}

// The unique bus name of the provider's process, or an empty string when it isn't running. Asking
// for it doesn't start the provider. The bus gives each new connection another unique name, so two
// equal answers mean the same process and two different ones mean a restart.
QString ownerOfProvider() {
    return bus().interface()->serviceOwner(kService).value();
}

// What GNOME Shell shows of a query: each result's name, description and
// clipboard text.
struct ShownResult {
    QString id;
    QString name;
    QString description;
    // Stays empty when the meta has no such entry, which the tests expect of a result that has no
    // rate and so no amount to copy.
    QString clipboardText;
};

// Asks in two steps as the shell does: the terms give result ids, and the ids, passed on
// unchanged, give the metas. A failed call is recorded with EXPECT, since ASSERT can't be used in
// a function that returns a value; the empty list returned after a failed first call therefore
// can't pass for a query without results.
QList<ShownResult> gnomeResults(const QStringList &terms) {
    const QDBusMessage ids = call(kGnome, QStringLiteral("GetInitialResultSet"), {terms});
    EXPECT_EQ(ids.type(), QDBusMessage::ReplyMessage) << ids.errorMessage().toStdString();
    if (ids.type() != QDBusMessage::ReplyMessage)
        return {};
    const QDBusMessage metas =
        call(kGnome, QStringLiteral("GetResultMetas"), {ids.arguments().value(0)});
    EXPECT_EQ(metas.type(), QDBusMessage::ReplyMessage) << metas.errorMessage().toStdString();
    QList<ShownResult> results;
    // The array of maps arrives undecoded and has to be walked by hand. The argument is const so
    // that the reading overloads of beginArray and endArray are chosen; the others are for
    // writing.
    const QDBusArgument list = metas.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QVariantMap meta;
        list >> meta;
        results.append({meta.value(QStringLiteral("id")).toString(),
                        meta.value(QStringLiteral("name")).toString(),
                        meta.value(QStringLiteral("description")).toString(),
                        meta.value(QStringLiteral("clipboardText")).toString()});
    }
    list.endArray();
    return results;
}

struct RunnerMatch {
    QString id;
    QString text;
    QString subtext;
};

// Sends the whole query as one string, where gnomeResults sends a list of terms, and decodes the
// array of structures that comes back. After an error the list is empty and the failure is already
// recorded.
QList<RunnerMatch> krunnerMatches(const QString &query) {
    const QDBusMessage reply = call(kKRunner, QStringLiteral("Match"), {query});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    QList<RunnerMatch> matches;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return matches;
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString id, text, icon;
        int category = 0;
        double relevance = 0;
        QVariantMap properties;
        list.beginStructure();
        // The fields of a D-Bus structure can only be read in their order, so icon, category and
        // relevance are taken out although no test looks at them. The second line of a match isn't
        // a field of its own but sits in the properties.
        list >> id >> text >> icon >> category >> relevance >> properties;
        list.endStructure();
        matches.append({id, text, properties.value(QStringLiteral("subtext")).toString()});
    }
    list.endArray();
    return matches;
}

// Klipper as the copy action finds it on the bus.
class FakeKlipper : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.klipper.klipper")
public slots:
    // Q_SCRIPTABLE is needed because OnBus exports scriptable slots only; without it the call
    // would find no such method. The class info above gives the interface name that callers ask
    // for.
    Q_SCRIPTABLE void setClipboardContents(const QString &text) { emit copied(text); }
signals:
    void copied(const QString &text);
};

// A running Solvano as `solvano show` finds it on the bus. With a delay it
// answers each Show that long after it came, and counts how many it was
// answering at once.
class FakeSolvano : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.solvano.RatesOverTime")
public:
    explicit FakeSolvano(int delayMs = 0) : delayMs_(delayMs) {}
    // The highest number of Show calls that were waiting for their answer together. It is counted
    // for delayed answers only, so it stays 0 in a fake without a delay.
    int mostAtOnce = 0;

public slots:
    // Reports the call at once, before any delay, so the order in the spy is the order of arrival.
    // The four parts are joined with single spaces, so an empty day leaves a space at the end:
    // "100 USD EUR ".
    Q_SCRIPTABLE QString Show(const QString &amount, const QString &from, const QString &to,
                              const QString &day) {
        emit shown(QStringList{amount, from, to, day}.join(u' '));
        if (delayMs_ == 0 || !calledFromDBus())
            return QStringLiteral("shown");
        // Tells QtDBus not to send the return value; the timer sends the reply instead, and the
        // empty string returned below goes nowhere. The event loop stays free meanwhile, so a
        // second Show could arrive and would raise the count to 2.
        setDelayedReply(true);
        mostAtOnce = std::max(mostAtOnce, ++answering_);
        // The reply is made now because message() is valid only while the slot runs. With this
        // object as its context the timer is dropped if the fake is destroyed first.
        QTimer::singleShot(delayMs_, this,
                           [this, reply = message().createReply(QStringLiteral("shown"))] {
                               --answering_;
                               bus().send(reply);
                           });
        return {};
    }
signals:
    void shown(const QString &conversion);

private:
    int delayMs_;
    int answering_ = 0;
};

// A program that owns Solvano's name and answers Show as Solvano never does.
class NotSolvano : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.solvano.RatesOverTime")
public slots:
    // Has the same name, interface and parameters as the real method but returns a number, so the
    // call succeeds and only the type of the answer is wrong.
    Q_SCRIPTABLE int Show(const QString &, const QString &, const QString &, const QString &) {
        emit called();
        return 42;
    }
signals:
    void called();
};

// Registers a fake on the bus for the length of a test.
class OnBus {
public:
    // The object is registered before the name, so whoever sees the name appear already finds the
    // object behind it. The object isn't owned: declare the fake before its OnBus, so that it is
    // destroyed after it.
    OnBus(QObject *object, const QString &name, const QString &path) : name_(name), path_(path) {
        EXPECT_TRUE(bus().registerObject(path, object, QDBusConnection::ExportScriptableSlots));
        EXPECT_TRUE(bus().registerService(name));
    }
    ~OnBus() {
        // Taken down in the opposite order: the name goes first, so nobody finds it without its
        // object.
        bus().unregisterService(name_);
        bus().unregisterObject(path_);
    }

private:
    QString name_;
    QString path_;
};

// A file that can't be opened gives "absent", which can't be mistaken for a digest, as that is
// always 64 hexadecimal digits.
QByteArray fileDigest(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "absent";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// The settings and the store are written once and shared by all tests, as is the provider's
// process, which may live on from one test to the next. A test that changes the settings or the
// provider's environment has to put them back.
class SearchProviderTest : public ::testing::Test {
protected:
    // The user's settings: the dollar to the euro in English, the six rates
    // of 15.12.2026 from the ECB, the Swedish crown's own rate and day; the
    // ECB's whole history in the store.
    static void SetUpTestSuite() {
        // The rates are units for one euro, and the expected amounts of the tests follow from
        // them: 100 USD / 1.1734 = 85.22 EUR, and 100 SEK / 10.9455 * 1.1734 = 10.72 USD. The
        // crown's entry carries a day of its own, one before "Date", so that an answer can name
        // two days.
        const std::pair<const char *, QString> values[] = {
            {"Valuta1", QStringLiteral("USA Dollars")},
            {"Valuta2", QStringLiteral("Euro")},
            {"Fattore", QStringLiteral("1.173400")},
            {"Locale", QStringLiteral("1")},
            {"format", QStringLiteral("dot")},
            {"USD", QStringLiteral("1.1734")},
            {"BTP", QStringLiteral("0.87")},
            {"YEN", QStringLiteral("182.41")},
            {"PCO", QStringLiteral("4300")},
            {"FSV", QStringLiteral("0.93")},
            {"CNO", QStringLiteral("11.1")},
            {"site", RateSources::defaults().ecb},
            {"Date", QStringLiteral("15.12.2026")},
            {"ECB.SEK", QStringLiteral("10.9455 2026-12-14")},
        };
        for (const auto &[name, value] : values)
            ASSERT_EQ(test::writeSetupValue(QLatin1String(name), value), QString());
        // SQLite creates a missing database file but not its folder, so the folder is made before
        // the store is opened.
        QDir().mkpath(QFileInfo(HistoryStore::defaultPath()).path());
        HistoryStore().import(readHistoryDocument(test::testData("eurofxref-hist.zip"),
                                                  QDateTime::currentDateTime()));
    }
};

// Asks both interfaces each query and compares whole lists, so the number and the order of the
// results count as well as their text.
TEST_F(SearchProviderTest, BothInterfacesAnswerATableOfQueries) {
    struct Case {
        const char *query;
        // Each result: name | description | clipboard text.
        QStringList results;
    };
    // The cases cover an amount and a target left out, names that fit several currencies, and
    // conversions without a rate, which still give a result but with an arrow and no clipboard
    // text. 23.03.2013 was a Saturday, so the rate of Friday the 22nd answers. The fixed rates
    // need no settings: 5 EUR * 1936.27 = 9681.35 ITL.
    const Case cases[] = {
        {"100 usd in eur", {"100 USD = 85.22 EUR|ECB reference rate of 15.12.2026|85.22"}},
        {"100 USD", {"100 USD = 85.22 EUR|ECB reference rate of 15.12.2026|85.22"}},
        {"100 sek to usd",
         {"100 SEK = 10.72 USD|SEK: ECB reference rate of 14.12.2026; USD: ECB reference rate "
          "of 15.12.2026|10.72"}},
        {"1000 itl = dem", {"1000 ITL = 1.01 DEM|fixed euro conversion rate|1.01"}},
        {"100 $ in € on 2013-03-23",
         {"100 USD = 77.23 EUR|ECB reference rate of 22.03.2013|77.23",
          "100 AUD = 80.57 EUR|ECB reference rate of 22.03.2013|80.57",
          "100 CAD = 75.42 EUR|ECB reference rate of 22.03.2013|75.42"}},
        {"100 usd in eur le 1998-12-31",
         {"100 USD → EUR|There is no rate for USA Dollars (USD) before 04.01.1999.|"}},
        {"100 brl in eur",
         {"100 BRL → EUR|No rate for BRL yet: the update from the ECB brings it.|"}},
        {"usd", {"1 USD = 0.85 EUR|ECB reference rate of 15.12.2026|0.85"}},
        {"100 kr",
         {"100 NOK = 9.01 EUR|ECB reference rate of 15.12.2026|9.01",
          "100 DKK → EUR|No rate for DKK yet: the update from the ECB brings it.|",
          "100 ISK → EUR|No rate for ISK yet: the update from the ECB brings it.|"}},
        {"5 euro in lire",
         {"5 EUR = 9681.35 ITL|fixed euro conversion rate|9681.35",
          "5 EUR → TRY|No rate for TRY yet: the update from the ECB brings it.|",
          "5 EUR = 2.15 MTL|fixed euro conversion rate|2.15"}},
        {"100000 cop in eur",
         {"100000 COP = 23.26 EUR|your own rate, of a day that is not known|23.26"}},
        {"100 cop in eur on 2013-03-22",
         {"100 COP → EUR|Colombian Pesos (COP) has only your own rate of today, none for "
          "22.03.2013.|"}},
        {"10 dollars in eur on 2013-03-22",
         {"10 USD = 7.72 EUR|ECB reference rate of 22.03.2013|7.72",
          "10 AUD = 8.06 EUR|ECB reference rate of 22.03.2013|8.06",
          "10 CAD = 7.54 EUR|ECB reference rate of 22.03.2013|7.54"}},
        {"hello", {}},
        {"100", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const QString query = QString::fromUtf8(c.query);
        QStringList shown;
        // GNOME Shell hands over the query already split at its spaces, so the same is done here.
        for (const ShownResult &result : gnomeResults(query.split(u' ')))
            shown << QStringList{result.name, result.description, result.clipboardText}.join(u'|');
        EXPECT_EQ(shown, c.results);

        QStringList matched;
        for (const RunnerMatch &match : krunnerMatches(query))
            matched << match.text + u'|' + match.subtext;
        // krunnerMatches brings no clipboard text, so only the first two fields are expected: "100
        // USD = 85.22 EUR|ECB reference rate of 15.12.2026|85.22" is cut before the last bar.
        QStringList expected;
        for (const QString &result : c.results)
            expected << result.section(u'|', 0, 1);
        EXPECT_EQ(matched, expected);
    }
}

// The earlier result is a conversion to EUR while the new terms ask for CHF. Narrowing down the
// earlier list could never give the right id, so the answer has to come from the terms alone.
TEST_F(SearchProviderTest, ASubsearchAnswersTheLongerQueryAfresh) {
    const QDBusMessage reply = call(kGnome, QStringLiteral("GetSubsearchResultSet"),
                                    {QStringList{QStringLiteral("100 USD EUR")},
                                     QStringList{QStringLiteral("100"), QStringLiteral("usd"),
                                                 QStringLiteral("in"), QStringLiteral("chf")}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).toStringList(), QStringList{"100 USD CHF"});
}

TEST_F(SearchProviderTest, KRunnerOffersCopyAndOpen) {
    const QDBusMessage reply = call(kKRunner, QStringLiteral("Actions"), {});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    QStringList ids;
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString id, text, icon;
        list.beginStructure();
        list >> id >> text >> icon;
        list.endStructure();
        ids << id;
    }
    list.endArray();
    EXPECT_EQ(ids, (QStringList{"copy", "open"}));
}

// Runs the same match twice, with the copy action and with no action, which has to copy as well.
// The day in the id picks the rate of 2013, and the amount arrives without its currency.
TEST_F(SearchProviderTest, CopyHandsTheAmountToKlipper) {
    FakeKlipper klipper;
    const OnBus onBus(&klipper, QStringLiteral("org.kde.klipper"), QStringLiteral("/klipper"));
    QSignalSpy copied(&klipper, &FakeKlipper::copied);
    for (const QString &action : {QStringLiteral("copy"), QString()}) {
        SCOPED_TRACE(action.toStdString());
        const QDBusMessage reply = call(kKRunner, QStringLiteral("Run"),
                                        {QStringLiteral("100 USD EUR 2013-03-22"), action});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // The fake's slot can only run inside this wait, since the call above blocked the event
        // loop. takeFirst below empties the spy, so the second round can't pass on the copy of the
        // first.
        ASSERT_TRUE(copied.wait(10000));
        EXPECT_EQ(copied.takeFirst().value(0).toString(), QStringLiteral("77.23"));
    }
}

// Every way of opening reaches the running Solvano with the pair, the
// amount and the day, through `solvano show`; a copy without Klipper opens.
TEST_F(SearchProviderTest, OpeningShowsTheConversionInTheRunningSolvano) {
    FakeSolvano solvano;
    const OnBus onBus(&solvano, QStringLiteral("org.example.solvano"),
                      QStringLiteral("/org/example/solvano"));
    QSignalSpy shown(&solvano, &FakeSolvano::shown);
    // D-Bus checks argument types, and this one has to go out as an unsigned number; a plain 0
    // would be sent as a signed one and not fit the method.
    const uint timestamp = 0;
    struct Case {
        const char *what;
        QString interface;
        QString method;
        QVariantList arguments;
        const char *shown;
    };
    // LaunchSearch brings raw terms that still have to be understood: "2,5" becomes 2.5 and
    // "swedish crowns" becomes SEK. The others bring finished ids, one of them with a negative
    // amount. The last case relies on no fake Klipper being registered in this test.
    const Case cases[] = {
        {"LaunchSearch",
         kGnome,
         QStringLiteral("LaunchSearch"),
         {QStringList{"2,5", "swedish", "crowns", "in", "usd", "on", "2013-03-22"}, timestamp},
         "2.5 SEK USD 2013-03-22"},
        {"ActivateResult",
         kGnome,
         QStringLiteral("ActivateResult"),
         {QStringLiteral("100 USD EUR"), QStringList{"100", "usd"}, timestamp},
         "100 USD EUR "},
        {"open",
         kKRunner,
         QStringLiteral("Run"),
         {QStringLiteral("-3 ITL JPY 2001-06-15"), QStringLiteral("open")},
         "-3 ITL JPY 2001-06-15"},
        {"copy without Klipper",
         kKRunner,
         QStringLiteral("Run"),
         {QStringLiteral("100 GBP CHF"), QStringLiteral("copy")},
         "100 GBP CHF "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QDBusMessage reply = call(c.interface, c.method, c.arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        ASSERT_TRUE(shown.wait(10000));
        EXPECT_EQ(shown.takeFirst().value(0).toString(), QString::fromUtf8(c.shown));
    }
}

// Three hundred activations at once start one `solvano show` at a time: the
// same conversion joins the one running, of the others the latest waits
// for it and is shown last.
TEST_F(SearchProviderTest, ManyActivationsOpenOneWindowAtATime) {
    // The 800 ms keep the first window's call unanswered while the other activations come in;
    // without a delay mostAtOnce would stay 0 and calls that overlap would go unseen.
    FakeSolvano solvano(800);
    const OnBus onBus(&solvano, QStringLiteral("org.example.solvano"),
                      QStringLiteral("/org/example/solvano"));
    QSignalSpy shown(&solvano, &FakeSolvano::shown);
    const uint timestamp = 0;
    QList<QDBusPendingCall> calls;
    for (int i = 1; i <= 300; ++i) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kGnome,
                                                              QStringLiteral("ActivateResult"));
        // The first 150 ids are the same conversion and the rest, "151 USD EUR" to "300 USD EUR",
        // all differ, so both rules are put to the test: joining an equal one and keeping only the
        // latest of the others.
        const QString id =
            i <= 150 ? QStringLiteral("100 USD EUR") : QStringLiteral("%1 USD EUR").arg(i);
        message.setArguments({id, QStringList{}, timestamp});
        // Sent without waiting for the answers, so that the activations pile up at the provider;
        // blocking calls would arrive one after the other.
        calls << bus().asyncCall(message, 10000);
    }
    // The test's own loop runs meanwhile: the fake answers the window's calls.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(calls.cbegin(), calls.cend(),
                    [](const QDBusPendingCall &call) { return call.isFinished(); }),
        20000);
    for (const QDBusPendingCall &call : calls)
        EXPECT_FALSE(call.isError()) << call.error().message().toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(
        shown.count() >= 2 && shown.last().value(0).toString() == u"300 USD EUR ", 20000);
    // Nothing more comes once the last has been shown.
    QTest::qWait(2000);
    EXPECT_EQ(shown.first().value(0).toString(), QStringLiteral("100 USD EUR "));
    EXPECT_EQ(shown.last().value(0).toString(), QStringLiteral("300 USD EUR "));
    // The first and the last make two. A third is allowed because the first may end while
    // activations are still arriving, and the latest of that moment is then shown in between.
    EXPECT_LE(shown.count(), 3);
    EXPECT_EQ(solvano.mostAtOnce, 1);
}

// `solvano show` trusts only Solvano's answer: a program that owns the name
// and answers anything else gets a window of this process's own, and
// standard error says so (here the window cannot open, without a display).
TEST_F(SearchProviderTest, ShowOpensItsOwnWindowWhenTheNamesOwnerIsNotSolvano) {
    // Show is answered by a number here. The program has to notice that, say so before anything
    // else on standard error, and go on to open its own window, which ends it with status 1.
    NotSolvano impostor;
    const OnBus onBus(&impostor, QStringLiteral("org.example.solvano"),
                      QStringLiteral("/org/example/solvano"));
    QSignalSpy called(&impostor, &NotSolvano::called);
    QProcess show;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited platform such as offscreen needs no display: the window could then open, and
    // the process would stay instead of ending.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    show.setProcessEnvironment(environment);
    show.start(QStringLiteral(SOLVANO_PROGRAM),
               {QStringLiteral("show"), QStringLiteral("100"), QStringLiteral("USD")});
    ASSERT_TRUE(show.waitForStarted(10000));
    // The test's own loop answers for the impostor meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(show.state() == QProcess::NotRunning, 20000);
    // Exactly one call: the owner of the name was asked, and wasn't asked again after its wrong
    // answer.
    EXPECT_EQ(called.count(), 1);
    const QString errors = QString::fromUtf8(show.readAllStandardError());
    EXPECT_TRUE(errors.startsWith(QStringLiteral(
        "The program that owns org.example.solvano on the session bus did not answer as Solvano "
        "does (an answer that is not Solvano's), so this one opens a window of its own\n")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Solvano's window needs a display")))
        << errors.toStdString();
    EXPECT_EQ(show.exitCode(), 1);
}

// The answers name a rate from the ECB's address as the ECB's whatever that
// address is: the "Sources" key is read as every face reads it.
TEST_F(SearchProviderTest, TheSourcesKeyNamesTheEcbsAddress) {
    const QString address = QStringLiteral("http://127.0.0.1:9/eurofxref-daily.xml");
    // Writes the address in both places, the "Sources" key and the "site" value of the stored
    // rates, so that the two agree. The provider isn't restarted, so one that is already running
    // has to pick up the change.
    auto setEcbAddress = [](const QString &ecb) {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey(QStringLiteral("SOFTWARE\\Marbelin\\Solvano\\Sources"), true));
        registry.writeString(QStringLiteral("ECB"), ecb);
        ASSERT_EQ(test::writeSetupValue(QStringLiteral("site"), ecb), QString());
    };
    setEcbAddress(address);
    const QList<ShownResult> results = gnomeResults({QStringLiteral("100 usd in eur")});
    const QList<RunnerMatch> matches = krunnerMatches(QStringLiteral("100 usd in eur"));
    // Put back before the first ASSERT, which would leave the test and hand the changed address on
    // to the tests after it.
    setEcbAddress(RateSources::defaults().ecb);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].description, QStringLiteral("ECB reference rate of 15.12.2026"));
    ASSERT_EQ(matches.size(), 1);
    EXPECT_EQ(matches[0].subtext, QStringLiteral("ECB reference rate of 15.12.2026"));
}

TEST_F(SearchProviderTest, BadCallsGetAnErrorAndHostileQueriesNothing) {
    // Makes sure that the provider is running, so that the owner noted next is a real name to
    // compare with at the end.
    ASSERT_FALSE(gnomeResults({QStringLiteral("1 usd")}).isEmpty());
    const QString owner = ownerOfProvider();
    struct BadCall {
        QString interface;
        const char *method;
        QVariantList arguments;
    };
    // Missing arguments, arguments of a wrong type, one too many, and an unknown method and
    // interface. Each has to be answered with an error and must not end the provider.
    const BadCall badCalls[] = {
        {kGnome, "GetInitialResultSet", {}},
        {kGnome, "GetInitialResultSet", {42}},
        {kGnome, "GetInitialResultSet", {QStringLiteral("100 usd")}},
        {kGnome, "GetResultMetas", {QStringLiteral("100 USD EUR")}},
        {kGnome, "ActivateResult", {QStringLiteral("100 USD EUR")}},
        {kGnome, "LaunchSearch", {QStringList{"100", "usd"}}},
        {kKRunner, "Match", {QStringList{"100", "usd"}}},
        {kKRunner, "Run", {QStringLiteral("100 USD EUR")}},
        {kKRunner, "Actions", {1.5}},
        {kKRunner, "NoSuchMethod", {}},
        {QStringLiteral("org.example.NoSuchInterface"), "Match", {QStringLiteral("1 usd")}},
    };
    for (const BadCall &bad : badCalls) {
        SCOPED_TRACE(bad.method);
        EXPECT_EQ(call(bad.interface, QLatin1String(bad.method), bad.arguments).type(),
                  QDBusMessage::ErrorMessage);
    }

    // 1 << 20 is 1048576, so the last term is a number of about a million digits.
    const QString huge = QStringLiteral("100 usd in eur ") + QString(1 << 20, u'9');
    // Besides sheer length these hold an escape sequence, a NUL inside the text, bytes that aren't
    // valid UTF-8 and so become replacement characters, and half of a surrogate pair.
    const QString hostile[] = {
        huge,
        QStringLiteral("100 usd\x1b]0;title\a"),
        QStringLiteral("100\x00usd"),
        QString::fromUtf8("100 usd \xc3\x28 \xff"),
        QStringLiteral("100 usd") + QChar(0xdc00),
        QString(200000, u'€'),
    };
    for (const QString &query : hostile) {
        // Hexadecimal and cut to 20 characters, since the text may hold control characters and be
        // very long.
        SCOPED_TRACE(query.left(20).toUtf8().toHex().toStdString());
        // Sent both as a single term and split at the spaces, because the provider accepts a query
        // in either form.
        EXPECT_TRUE(gnomeResults({query}).isEmpty());
        EXPECT_TRUE(gnomeResults(query.split(u' ')).isEmpty());
        EXPECT_TRUE(krunnerMatches(query).isEmpty());
    }
    // Ids are the provider's own: any other gets no meta and opens nothing.
    const QDBusMessage metas = call(
        kGnome, QStringLiteral("GetResultMetas"),
        {QStringList{huge, QStringLiteral("100 usd eur"), QStringLiteral("1 USD EUR; rm -rf ~")}});
    ASSERT_EQ(metas.type(), QDBusMessage::ReplyMessage);
    const QDBusArgument list = metas.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    EXPECT_TRUE(list.atEnd());
    list.endArray();
    // Running an unknown id is answered like any other run, with a plain reply.
    EXPECT_EQ(call(kKRunner, QStringLiteral("Run"), {huge, QStringLiteral("open")}).type(),
              QDBusMessage::ReplyMessage);

    EXPECT_EQ(ownerOfProvider(), owner) << "the provider was started again: it ended";
}

TEST_F(SearchProviderTest, AQueryWritesNeitherTheSettingsNorTheStore) {
    const QString settings = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    const QString store = HistoryStore::defaultPath();
    // Every file of the settings' folder and the store's, but SQLite's
    // shared-memory and log files, which a reader may create.
    auto state = [&] {
        // One line for each file with its path and digest, so a file that is added, removed or
        // changed in content makes the two states differ.
        QStringList files;
        for (const QString &folder : {settings, QFileInfo(store).path()}) {
            QDirIterator each(folder, QDir::Files, QDirIterator::Subdirectories);
            while (each.hasNext()) {
                const QString path = each.next();
                if (!path.endsWith(QLatin1String("-shm")) && !path.endsWith(QLatin1String("-wal")))
                    files << path + u' ' + fileDigest(path);
            }
        }
        return files;
    };
    const QStringList before = state();
    // Today's rates, past days and a name shared by several currencies, so that both the settings
    // and the store are read.
    for (const char *query : {"100 usd", "100 usd in eur on 2013-03-22", "10 pesos on 2020-01-02",
                              "1 jpy le 2026-12-17", "5 sek"})
        gnomeResults(QString::fromUtf8(query).split(u' '));
    krunnerMatches(QStringLiteral("100 usd in chf on 2008-07-15"));
    EXPECT_EQ(state(), before);
}

// The provider started again with `variables` in its environment.
void restartProviderWith(const QMap<QString, QString> &variables) {
    const QDBusMessage update =
        call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"),
             {QVariant::fromValue(variables)}, QStringLiteral("org.freedesktop.DBus"),
             QStringLiteral("/org/freedesktop/DBus"));
    ASSERT_EQ(update.type(), QDBusMessage::ReplyMessage) << update.errorMessage().toStdString();
    const uint pid = bus().interface()->servicePid(kService).value();
    // The check for 0, the answer when no provider runs, is essential: kill with process 0 would
    // signal the test's own process group.
    if (pid != 0)
        kill(pid_t(pid), SIGTERM);
    // Waits until the name is free; a call made earlier could still reach the provider that is on
    // its way out.
    QTRY_VERIFY_WITH_TIMEOUT(!bus().interface()->isServiceRegistered(kService).value(), 10000);
}

// A store another program holds: a past day's answer says the store is
// busy once its wait is over, and today's still comes from the settings.
TEST_F(SearchProviderTest, AStoreHeldElsewhereIsSaidToBeBusy) {
    // A provider started afresh holds no store open.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    restartProviderWith({});
    // Holds the store to the end of the test, so today's query further down is answered while the
    // store is still held.
    const test::StoreHolder holder(HistoryStore::defaultPath());
    ASSERT_TRUE(holder.holding());
    // The provider has to give up waiting for the store within the ten seconds that call allows.
    // The result keeps the arrow form and offers nothing to copy.
    const QList<ShownResult> past =
        gnomeResults(QStringLiteral("100 usd in eur on 2013-03-22").split(u' '));
    ASSERT_EQ(past.size(), 1);
    EXPECT_EQ(past[0].name, QStringLiteral("100 USD → EUR"));
    EXPECT_TRUE(past[0].description.contains(QStringLiteral("busy")))
        << past[0].description.toStdString();
    EXPECT_EQ(past[0].clipboardText, QString());
    const QList<ShownResult> today = gnomeResults({QStringLiteral("100 usd in eur")});
    ASSERT_EQ(today.size(), 1);
    EXPECT_EQ(today[0].description, QStringLiteral("ECB reference rate of 15.12.2026"));
}

// The language in the settings stays English; only the system's locale changes. Amounts then take
// a comma and short dates are read day first, while the dates in the answers keep their dots.
TEST_F(SearchProviderTest, ADecimalCommaSystemGetsItsOwnMarkAndShortDate) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    restartProviderWith({{QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8")}});
    const QList<ShownResult> today = gnomeResults({QStringLiteral("2,5 usd in eur")});
    ASSERT_EQ(today.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2,5 USD = \\d+,\\d\\d EUR$"))
                    .match(today[0].name)
                    .hasMatch())
        << today[0].name.toStdString();
    // Ties the copied text to the amount shown, comma included, whatever its digits are.
    EXPECT_TRUE(today[0].name.endsWith(today[0].clipboardText + QStringLiteral(" EUR")));
    const QList<ShownResult> past =
        gnomeResults(QStringLiteral("100 usd in eur il 22/03/13").split(u' '));
    ASSERT_EQ(past.size(), 1);
    EXPECT_EQ(past[0].name, QStringLiteral("100 USD = 77,23 EUR"));
    EXPECT_EQ(past[0].description, QStringLiteral("ECB reference rate of 22.03.2013"));
    EXPECT_EQ(past[0].clipboardText, QStringLiteral("77,23"));
    // A dot before three digits groups; the year may be written whole.
    const QList<ShownResult> grouped = gnomeResults({QStringLiteral("1.000 usd in eur")});
    ASSERT_EQ(grouped.size(), 1);
    EXPECT_EQ(grouped[0].name, QStringLiteral("1000 USD = 852,22 EUR"));
    const QList<ShownResult> wholeYear =
        gnomeResults(QStringLiteral("100 usd in eur il 22/03/2013").split(u' '));
    ASSERT_EQ(wholeYear.size(), 1);
    EXPECT_EQ(wholeYear[0].name, QStringLiteral("100 USD = 77,23 EUR"));
    // The bus would go on starting the provider with the Italian locale, so a locale with a
    // decimal point is set for the tests that follow.
    restartProviderWith({{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}});
}

TEST_F(SearchProviderTest, LeavesAfterItsIdleTimeAndComesBackWhenAsked) {
    ASSERT_FALSE(gnomeResults({QStringLiteral("1 usd")}).isEmpty());
    const QString first = ownerOfProvider();
    ASSERT_FALSE(first.isEmpty());
    // Asks the bus and not the provider, so the polling neither starts it again nor counts as a
    // query that keeps it from being idle.
    QTRY_VERIFY_WITH_TIMEOUT(!bus().interface()->isServiceRegistered(kService).value(), 15000);
    // Activated again by the next query.
    EXPECT_EQ(gnomeResults({QStringLiteral("1 usd")}).size(), 1);
    // Another unique name shows that a new process answered and that the first one had really
    // ended.
    EXPECT_NE(ownerOfProvider(), first);
}

} // namespace

#include "searchprovider_test.moc"
