// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/registryfile.h"
#include "platform/systemvalues.h"
#include "support/qt_printers.h"
#include "support/test_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace solvano;

namespace {

// Exercises settings kept as text in a registry export file: values are written through one
// Registry instance, then read back through another or compared with the raw bytes on disk. The
// fixture points the process-wide registry path at a temporary folder, so its tests share that
// path and must reset it afterwards. Some tests start from a prepared file to check that saves
// keep content they did not set, and that a file which cannot be parsed is left alone. Others call
// the parser directly, map locale variables to an identifier, or let instances and processes save
// in turn or at once.
const QString setupKey = QStringLiteral("\\SOFTWARE\\Marbelin\\Solvano\\Setup\\");

// Turns a thrown RegistryError into its message so a test can compare it with an expected text. An
// empty result means the action did not throw one; an exception of another type passes through and
// fails the test.
QString registryErrorOf(const std::function<void()> &action) {
    try {
        action();
    } catch (const RegistryError &error) {
        return error.message();
    }
    return {};
}

// Gives each test a registry path in its own temporary folder. The file and the config/solvano
// folders above it do not exist at the start, so a test that installs nothing also checks that the
// first save can create them.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("config/solvano/registry.reg"));
        setRegistryFilePath(path);
        // The system values belong to the process, not to the fixture, so they are kept here and
        // put back in TearDown along with the registry path.
        savedSystemValues = systemValues();
    }

    void TearDown() override {
        // Reset before the members are destroyed: the temporary folder goes with dir, and the next
        // test in this process must not inherit a path into it.
        setRegistryFilePath({});
        setSystemValues(savedSystemValues);
    }

    // Puts the given bytes in place as the whole registry file, bypassing Registry, which is how
    // the tests play an editor or another program. It returns void because the ASSERT macros leave
    // the function with a plain return.
    void installFile(const QByteArray &bytes) {
        // QSaveFile does not create missing folders, and on a first install the two folders above
        // the file are still absent.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // Replaced, as an editor saves it, so it is a new version of the file
        // even within one tick of the file system's clock.
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        ASSERT_TRUE(file.commit());
    }

    void installFixture(const char *name) { installFile(test::testData(name)); }

    // Raw bytes of the registry file, for checks on its spelling and layout that a read through
    // Registry would hide. A file that cannot be opened gives the same empty result as an empty
    // file.
    QByteArray fileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Reads through a new instance, so a result does not come from the one that wrote it. The
    // result of openKey is dropped on purpose: with no key open, readString returns an empty text,
    // so a missing key, a missing value and an empty value look alike here. A value of a non-text
    // type still throws.
    static QString read(RootKey root, const QString &key, const QString &name) {
        Registry registry;
        registry.setRootKey(root);
        registry.openKey(key, false);
        return registry.readString(name);
    }

    static QString readSetup(const QString &name) {
        return read(RootKey::LocalMachine, setupKey, name);
    }

    QTemporaryDir dir;
    QString path;
    SystemValues savedSystemValues;
};

TEST_F(RegistryTest, WrittenTextsReadBackUnchanged) {
    struct Case {
        QString name;
        QString value;
    };
    // Names and values chosen for what the file format must escape or treat apart: quotes and
    // backslashes in both, letters outside ASCII, an empty text, the unnamed default value, and a
    // line break inside a value. For the line break only the round trip is checked, not how it is
    // stored.
    const Case cases[] = {
        {QStringLiteral("Valuta1"), QStringLiteral("Italian Liras")},
        {QStringLiteral("site"), QStringLiteral("C:\\rates\\\"today\".txt")},
        {QStringLiteral("Date"), QStringLiteral("perché così però, çà")},
        {QStringLiteral("Note \"quoted\" \\ name"), QStringLiteral("x")},
        {QStringLiteral("Empty"), QString()},
        {QString(), QStringLiteral("the default value")},
        {QStringLiteral("Lines"), QStringLiteral("two\nlines")},
    };
    {
        // The inner scope ends this instance before anything is read, so the checks below depend
        // on what was saved.
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey(setupKey, true));
        for (const Case &c : cases)
            registry.writeString(c.name, c.value);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(readSetup(c.name), c.value);
    }

    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(bytes.startsWith("Windows Registry Editor Version 5.00\n"));
    // The key was opened with a backslash at each end, yet the section name has neither: they are
    // not part of the key's path.
    EXPECT_TRUE(bytes.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]\n"));
    // Each backslash and each quote gets a backslash in front. The value's \" before today is two
    // such characters, so it becomes \\\" in the file, while the quote after today becomes just
    // \".
    EXPECT_TRUE(bytes.contains(R"("site"="C:\\rates\\\"today\".txt")"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("\"Date\"=\"perché così però, çà\"").toUtf8()));
    // A value with an empty name is stored under a bare @, not as a pair of quotes with nothing
    // between them.
    EXPECT_TRUE(bytes.contains("@=\"the default value\""));
}

TEST_F(RegistryTest, NamesCompareCaseInsensitivelyAndKeepTheirCase) {
    {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey(setupKey, true));
        registry.writeString(QStringLiteral("Valuta1"), QStringLiteral("Euro"));
    }
    {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        // Opened without permission to create, so this succeeds only if the differently cased path
        // matches the key made above.
        ASSERT_TRUE(registry.openKey(QStringLiteral("software\\MARBELIN\\solvano\\SETUP"), false));
        registry.writeString(QStringLiteral("VALUTA1"), QStringLiteral("Yen"));
    }
    EXPECT_EQ(read(RootKey::LocalMachine, QStringLiteral("Software\\marbelin\\Solvano\\setup"),
                   QStringLiteral("valuta1")),
              QStringLiteral("Yen"));

    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(bytes.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]"));
    EXPECT_TRUE(bytes.contains("\"Valuta1\"=\"Yen\""));
    // Finding the first spelling is not enough, since a second entry VALUTA1 could stand beside
    // it. One match in the lowercased bytes shows the value was replaced in place, and the single
    // bracket below shows the same for the key.
    EXPECT_EQ(bytes.toLower().count("valuta1"), 1);
    EXPECT_EQ(bytes.count('['), 1);
}

TEST_F(RegistryTest, OnlyTextTypesReadAsStrings) {
    installFixture("mixed-types.reg");
    struct Case {
        const char *name;
        QString text;
        QString error;
    };
    // An empty error means the read must succeed. An absent value is no error and reads as empty
    // text, whereas a value that exists with a non-text type throws and names itself.
    const Case cases[] = {
        {"Valuta1", QStringLiteral("Euro"), {}},
        {"Path", QStringLiteral("%PATH%\\x"), {}}, // REG_EXPAND_SZ, unexpanded
        {"", QStringLiteral("default text"), {}},
        {"Absent", {}, {}},
        {"Count", {}, QStringLiteral("Invalid data type for 'Count'")},
        {"Names", {}, QStringLiteral("Invalid data type for 'Names'")},
        {"Blob", {}, QStringLiteral("Invalid data type for 'Blob'")},
        {"Quad", {}, QStringLiteral("Invalid data type for 'Quad'")},
    };
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(registry.openKey(setupKey, false));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        // The assignment inside the lambda happens only if readString returns, so text stays empty
        // for the cases that throw and can be compared in the same way for all of them.
        const QString error =
            registryErrorOf([&] { text = registry.readString(QString::fromLatin1(c.name)); });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(error, c.error);
    }
}

// Saving one text value must carry the rest of the file through, including types that readString
// refuses and keys of other software.
TEST_F(RegistryTest, RewritingKeepsValuesAndKeysItDoesNotUnderstand) {
    installFixture("mixed-types.reg");
    {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey(setupKey, false));
        registry.writeString(QStringLiteral("Valuta2"), QStringLiteral("Yen"));
    }
    const QByteArray bytes = fileBytes();
    // Each expected piece ends in its newline, so a value that was cut short or had something
    // added at its end does not match. The Tool entry spans the key and its value together, which
    // shows the value still sits under its own key.
    for (const char *line : {
             "\"Count\"=dword:0000002a\n",
             "\"Path\"=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,5c,00,78,00,00,00\n",
             "\"Names\"=hex(7):61,00,00,00,62,00,00,00,00,00\n",
             "\"Blob\"=hex:01,02,03,04,05\n",
             "\"Quad\"=hex(b):01,00,00,00,00,00,00,00\n",
             "@=\"default text\"\n",
             "[HKEY_CURRENT_USER\\Software\\Other Vendor\\Tool]\n\"Window\"=\"10,20\"\n",
             "\"Valuta2\"=\"Yen\"\n",
         }) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(bytes.contains(line));
    }
    EXPECT_EQ(read(RootKey::CurrentUser, QStringLiteral("Software\\Other Vendor\\Tool"),
                   QStringLiteral("Window")),
              QStringLiteral("10,20"));
}

// Each layout gets two kinds of save: one adds a value to a key already in the file, the other
// adds a new key. The setup key stands before, after or between the sections for the other key, so
// an insertion at the wrong place or a lost section would show.
TEST_F(RegistryTest, SavesKeepOtherKeysWhateverTheirLayout) {
    struct Case {
        const char *layout;
        QByteArray file;
    };
    // In the last case the other key appears twice in different case, first with x as 0 and later
    // with X as 1. The two are one key and one value, and the later entry wins, so the read below
    // expects 1.
    const Case cases[] = {
        {"no newline at the end",
         "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\"
         "Solvano\\Setup]\n\"Valuta1\"=\"Euro\"\n\n[HKEY_CURRENT_USER\\Other]\n\"x\"=\"1\""},
        {"CRLF and comments",
         "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n; note\r\n"
         "\"x\"=\"1\"\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]\r\n"
         "\"Valuta1\"=\"Euro\"\r\n"},
        {"key repeated",
         "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Other]\n\"x\"=\"0\"\n"
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]\n\"Valuta1\"=\"Euro\"\n"
         "[hkey_current_user\\other]\n\"X\"=\"1\"\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        installFile(c.file);
        {
            Registry registry;
            registry.setRootKey(RootKey::LocalMachine);
            ASSERT_TRUE(registry.openKey(setupKey, false));
            registry.writeString(QStringLiteral("Valuta2"), QStringLiteral("Yen"));
            // The same instance moves on to another key, so the write that follows goes to
            // SOFTWARE\New and no longer to the setup key.
            ASSERT_TRUE(registry.openKey(QStringLiteral("SOFTWARE\\New"), true));
            registry.writeString(QStringLiteral("y"), QStringLiteral("2"));
        }
        Registry registry;
        // A save that joined its text to an unfinished last line or mixed up line ends could leave
        // a file that no longer parses; an empty problem rules that out before single values are
        // compared.
        EXPECT_EQ(registry.loadProblem(), QString());
        EXPECT_EQ(readSetup(QStringLiteral("Valuta1")), QStringLiteral("Euro"));
        EXPECT_EQ(readSetup(QStringLiteral("Valuta2")), QStringLiteral("Yen"));
        EXPECT_EQ(read(RootKey::CurrentUser, QStringLiteral("Other"), QStringLiteral("x")),
                  QStringLiteral("1"));
        EXPECT_EQ(read(RootKey::LocalMachine, QStringLiteral("SOFTWARE\\New"), QStringLiteral("y")),
                  QStringLiteral("2"));
        // Repeated sections are merged on saving: the third case starts with two spellings of this
        // key and must end with one section. Lowercasing makes the count cover both spellings.
        EXPECT_EQ(fileBytes().toLower().count("[hkey_current_user\\other]"), 1);
    }
}

TEST_F(RegistryTest, ReadsExportsMadeOnWindows) {
    struct Case {
        const char *fixture;
        std::vector<std::pair<const char *, QString>> values;
    };
    const Case cases[] = {
        {"windows-export-utf16.reg",
         {{"Valuta1", QStringLiteral("Italian Liras")},
          {"Fattore", QStringLiteral("1936,27")},
          {"Date", QStringLiteral("perché così però")},
          {"Note", QStringLiteral("prezzo in €")},
          {"Path", QStringLiteral("%HOMEPATH%\\città")}}},
        {"regedit4-latin1.reg",
         {{"Valuta1", QStringLiteral("French Francs")},
          {"Date", QStringLiteral("perché così però")},
          {"Path", QStringLiteral("%HOMEPATH%\\città")}}},
    };
    // The values are compared twice, before and after a save, so a failure tells whether reading
    // the export or rewriting it went wrong.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        installFixture(c.fixture);
        for (const auto &[name, value] : c.values)
            EXPECT_EQ(readSetup(QString::fromLatin1(name)), value) << name;

        // The first save rewrites the file as UTF-8; every value survives it.
        {
            Registry registry;
            registry.setRootKey(RootKey::LocalMachine);
            ASSERT_TRUE(registry.openKey(setupKey, false));
            registry.writeString(QStringLiteral("Locale"), QStringLiteral("410"));
        }
        // The same header is expected for both fixtures, so the saved form does not depend on the
        // form that was read.
        EXPECT_TRUE(fileBytes().startsWith("Windows Registry Editor Version 5.00\n"));
        for (const auto &[name, value] : c.values)
            EXPECT_EQ(readSetup(QString::fromLatin1(name)), value) << name;
        EXPECT_EQ(readSetup(QStringLiteral("Locale")), QStringLiteral("410"));
    }
}

TEST_F(RegistryTest, CorruptFileIsNeverOverwritten) {
    installFixture("corrupt-line7.reg");
    const QByteArray before = fileBytes();

    Registry registry;
    // The problem text is made of the path, the line and the parser's message, so a user can find
    // the spot in the file.
    EXPECT_EQ(registry.loadProblem(),
              path + QStringLiteral(", line 7: text without closing quote"));
    registry.setRootKey(RootKey::LocalMachine);
    EXPECT_FALSE(registry.openKey(setupKey, false));
    // Permission to create must not help here, for this key or for a new one: creating a key saves
    // the file, and a save built on a failed parse would lose what could not be read.
    EXPECT_FALSE(registry.openKey(setupKey, true));
    EXPECT_FALSE(registry.openKey(QStringLiteral("SOFTWARE\\New"), true));
    // With no key open a read yields empty text without throwing, while the write below must
    // throw, because a caller has to learn that its value was not stored.
    EXPECT_EQ(registry.readString(QStringLiteral("Valuta1")), QString());
    EXPECT_EQ(registryErrorOf([&] { registry.writeString(QStringLiteral("USD"), "1"); }),
              QStringLiteral("Failed to set data for 'USD': the settings file was changed and "
                             "can no longer be read"));

    EXPECT_EQ(fileBytes(), before);
}

TEST(RegistryFileTest, ParseErrorsNameTheLine) {
    struct Case {
        const char *text;
        int line;
        const char *message;
    };
    const Case cases[] = {
        {"[HKEY_CURRENT_USER\\A]\n", 1, "not a registry export (unknown header)"},
        {"\n\n", 1, "not a registry export (no header)"},
        {"REGEDIT4\n\n\"a\"=\"b\"\n", 3, "value outside any key"},
        {"REGEDIT4\n[K\n", 2, "key name without closing ']'"},
        {"REGEDIT4\n[K]\n\"a\"=\"c:\\dir\"\n", 3,
         "unknown escape sequence (only \\\\ and \\\" are allowed)"},
        {"REGEDIT4\n[K]\n\"a\"=\"b\" x\n", 3, "unexpected text after the closing quote"},
        {"REGEDIT4\n[K]\n\"a\"=dword:1234567890\n", 3,
         "dword needs one to eight hexadecimal digits"},
        {"REGEDIT4\n[K]\n\"a\"=hex:01,\\\n  0g\n", 4, "invalid hexadecimal byte"},
        {"REGEDIT4\n[K]\n\"a\"=hex:01,\\\n", 4, "continuation line missing"},
        {"REGEDIT4\n[K]\n\"a\"=hex:01,\\\n\n\"b\"=\"c\"\n", 4, "continuation line missing"},
        {"REGEDIT4\n[-K]\n", 2, "key deletions are not supported"},
        {"REGEDIT4\n[K]\n\"a\"=word:1\n", 3, "unknown value data"},
        {"REGEDIT4\n[K]\nname=\"b\"\n", 3, "expected a key in brackets or a value"},
        {"Windows Registry Editor Version 5.00\n[K]\n\"a\"=\"ok\"\n\"b\"=\"\xe8\"\n", 4,
         "not valid UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        RegistryDocument document;
        const auto error = parseRegistryExport(QByteArray(c.text), document);
        // Must be an ASSERT: the lines below dereference the optional, which is undefined when it
        // is empty, as it is after a successful parse.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->message, QString::fromLatin1(c.message));
    }
}

// A value deletion ("name"=-) is a value of no text: reading it fails as
// for any other type, and a save writes it back as it was.
TEST_F(RegistryTest, AValueDeletionIsKeptAsAValueOfNoText) {
    installFile(QByteArray("Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]\n"
                           "\"ECB.AUD\"=-\n\"Valuta1\"=\"Euro\"\n"));
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(registry.openKey(setupKey, false));
    EXPECT_EQ(registryErrorOf([&] { registry.readString(QStringLiteral("ECB.AUD")); }),
              "Invalid data type for 'ECB.AUD'");
    // Writing a different value makes the file be saved again, so the deletion line has to pass
    // through both the parser and the writer.
    registry.writeString(QStringLiteral("Valuta2"), QStringLiteral("Euro"));
    EXPECT_TRUE(fileBytes().contains("\"ECB.AUD\"=-\n")) << fileBytes().toStdString();
    EXPECT_EQ(registry.readString(QStringLiteral("Valuta2")), "Euro");
}

// Each failed write names, after the value, why the file could not be saved.
TEST_F(RegistryTest, WritesFailWhereTheFileCannotBeSaved) {
    // Tests run as root, whom permissions do not stop: block the path itself instead.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    setRegistryFilePath(blocker + QStringLiteral("/registry.reg"));
    // The path leads through an ordinary file, so no folder can be made there. A file that does
    // not exist yet is no load problem, which is why loadProblem stays empty; the obstacle shows
    // when openKey tries to create the key, and the later write reports the system's reason.
    Registry underFile;
    underFile.setRootKey(RootKey::LocalMachine);
    EXPECT_FALSE(underFile.openKey(setupKey, true));
    EXPECT_EQ(underFile.loadProblem(), QString());
    EXPECT_EQ(registryErrorOf([&] { underFile.writeString(QStringLiteral("Valuta1"), "Euro"); }),
              QStringLiteral("Failed to set data for 'Valuta1': Not a directory"));

    // A key that opened, then a file that cannot be replaced.
    setRegistryFilePath(path);
    Registry replaced;
    replaced.setRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(replaced.openKey(setupKey, true));
    ASSERT_TRUE(QFile::remove(path));
    // A folder now stands where the file was. The open instance must look at the path again when
    // it saves, not rely on what it loaded earlier, and must not replace the folder.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(registryErrorOf([&] { replaced.writeString(QStringLiteral("USD"), "1,1"); }),
              QStringLiteral("Failed to set data for 'USD': the settings file was changed and "
                             "can no longer be read"));
    EXPECT_TRUE(QFileInfo(path).isDir());

    // A key that opened, then a file that another program spoilt.
    ASSERT_TRUE(QDir(path).removeRecursively());
    installFile("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]\n");
    Registry spoilt;
    spoilt.setRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(spoilt.openKey(setupKey, false));
    // The key's closing bracket is missing, so this version does not parse. The instance opened
    // the good version before, and its save must neither fall back on that copy nor write over the
    // new bytes.
    installFile("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\n");
    const QByteArray unreadable = fileBytes();
    EXPECT_EQ(registryErrorOf([&] { spoilt.writeString(QStringLiteral("USD"), "1,1"); }),
              QStringLiteral("Failed to set data for 'USD': the settings file was changed and "
                             "can no longer be read"));
    EXPECT_EQ(fileBytes(), unreadable);

    // Nothing opened: the message says no more than which value.
    Registry unopened;
    EXPECT_EQ(registryErrorOf([&] { unopened.writeString(QStringLiteral("USD"), "1,1"); }),
              QStringLiteral("Failed to set data for 'USD'"));
}

TEST_F(RegistryTest, MissingKeyOpensOnlyWhenItMayBeCreated) {
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    EXPECT_FALSE(registry.openKey(setupKey, false));
    EXPECT_EQ(registry.readString(QStringLiteral("Valuta1")), QString());
    // The failed openKey is remembered: a later write does not create the key by itself, and the
    // check below shows that it leaves no file behind either.
    EXPECT_EQ(registryErrorOf([&] { registry.writeString(QStringLiteral("Valuta1"), "Euro"); }),
              QStringLiteral("Failed to set data for 'Valuta1': the settings key does not exist"));
    EXPECT_FALSE(QFile::exists(path));

    // Creating writes the empty key at once: another instance sees it, and its parents.
    ASSERT_TRUE(registry.openKey(setupKey, true));
    EXPECT_TRUE(fileBytes().contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]"));
    Registry other;
    other.setRootKey(RootKey::LocalMachine);
    EXPECT_TRUE(other.openKey(setupKey, false));
    EXPECT_TRUE(other.openKey(QStringLiteral("\\SOFTWARE\\Marbelin"), false));
    other.setRootKey(RootKey::CurrentUser);
    // The path is the same but the root is not, so a key made under LocalMachine must not be found
    // under CurrentUser.
    EXPECT_FALSE(other.openKey(setupKey, false));
}

// Keeps the locale variables of the test process and puts their values back, since the environment
// is shared by all tests that run in this process.
class LocaleIdTest : public ::testing::Test {
protected:
    // SetUp and TearDown match saved values to names by position in this array, so both must walk
    // it in the same order.
    static constexpr const char *variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (const char *variable : variables)
            saved.push_back(qgetenv(variable));
    }

    void TearDown() override {
        for (size_t i = 0; i < saved.size(); ++i)
            qputenv(variables[i], saved[i]);
    }

    std::vector<QByteArray> saved;
};

TEST_F(LocaleIdTest, ProcessLocaleAsWindowsIdentifier) {
    struct Case {
        const char *lcAll;
        const char *lcMessages;
        const char *lang;
        const char *expected;
    };
    // LC_ALL goes before LC_MESSAGES, which goes before LANG, and an empty variable is passed
    // over: with empty, fr_FR and de_DE the result is 0000040C, the one for fr_FR. The parts after
    // a dot or an @ do not count. C, POSIX and no locale at all share one identifier, while an
    // unknown locale gives an empty text. Identifiers have eight digits with capital letters.
    const Case cases[] = {
        {"it_IT.UTF-8", "", "", "00000410"},
        {"", "", "en_GB", "00000809"},
        {"", "", "de_DE@euro", "00000407"},
        {"", "", "fr_FR.ISO-8859-1", "0000040C"},
        {"", "", "es_ES.UTF-8", "00000C0A"},
        {"C", "", "", "0000007F"},
        {"", "", "POSIX", "0000007F"},
        {"", "", "", "0000007F"},
        {"", "fr_FR", "de_DE", "0000040C"},
        {"it_IT", "fr_FR", "de_DE", "00000410"},
        {"", "", "xx_YY", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lcAll << "|" << c.lcMessages << "|" << c.lang);
        qputenv("LC_ALL", c.lcAll);
        qputenv("LC_MESSAGES", c.lcMessages);
        qputenv("LANG", c.lang);
        EXPECT_EQ(SystemValues::localeIdFromProcess(), QString::fromLatin1(c.expected));
    }
}

// Both instances stay open and write in turn. If either saved from the state it loaded at the
// start, it would drop or undo the other's values, so each save must begin from the file as it is
// now.
TEST_F(RegistryTest, ChangesByAnotherInstanceBetweenSavesAreKept) {
    Registry first;
    first.setRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(first.openKey(setupKey, true));
    first.writeString(QStringLiteral("USD"), QStringLiteral("1,10"));

    // Same length each time, so the file's size does not give the change away.
    Registry second;
    second.setRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(second.openKey(setupKey, false));
    second.writeString(QStringLiteral("BTP"), QStringLiteral("0,86"));
    first.writeString(QStringLiteral("YEN"), QStringLiteral("130"));
    second.writeString(QStringLiteral("BTP"), QStringLiteral("0,87"));
    // The first instance has not reopened its key, so reads also have to notice the other's
    // change. Its next write must then keep 0,87 and not bring 0,86 back.
    EXPECT_EQ(first.readString(QStringLiteral("BTP")), QStringLiteral("0,87"));
    first.writeString(QStringLiteral("PCO"), QStringLiteral("4000"));

    for (const auto &[name, value] :
         {std::pair{"USD", "1,10"}, {"BTP", "0,87"}, {"YEN", "130"}, {"PCO", "4000"}})
        EXPECT_EQ(readSetup(QString::fromLatin1(name)), QString::fromLatin1(value)) << name;
}

// A batch is one save: the file is replaced once, with every value, and a
// batch that fails leaves the file as it was and names its first value.
TEST_F(RegistryTest, ABatchOfValuesIsOneSave) {
    int replaces = 0;
    // The hook counts a save each time one reaches the point just before its rename. It refers to
    // a local variable, so it is taken out again before the test ends.
    setSavePointHookForTesting(
        [&replaces](SavePoint point) { replaces += point == SavePoint::BeforeRename; });
    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(registry.openKey(setupKey, true));
    registry.writeString(QStringLiteral("Other"), QStringLiteral("kept"));
    // Creating the key and writing Other were saves of their own and have been counted already;
    // from here on only the batch counts.
    replaces = 0;
    registry.writeStrings({{QStringLiteral("Valuta1"), QStringLiteral("Euro")},
                           {QStringLiteral("Valuta2"), QStringLiteral("UK Pounds")},
                           {QStringLiteral("Fattore"), QStringLiteral("1,171000")}});
    setSavePointHookForTesting({});
    EXPECT_EQ(replaces, 1);
    for (const auto &[name, value] : {std::pair{"Valuta1", "Euro"},
                                      {"Valuta2", "UK Pounds"},
                                      {"Fattore", "1,171000"},
                                      {"Other", "kept"}})
        EXPECT_EQ(readSetup(QString::fromLatin1(name)), QString::fromLatin1(value)) << name;

    // Another instance removes the key between open and save.
    const QByteArray before = fileBytes();
    Registry stale;
    stale.setRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(stale.openKey(setupKey, false));
    // The new file still has the parent key but not the setup key, so it parses well and the batch
    // fails for the missing key alone.
    installFile("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n");
    const QByteArray removed = fileBytes();
    EXPECT_EQ(registryErrorOf([&] {
                  stale.writeStrings({{QStringLiteral("Valuta1"), QStringLiteral("Yen")},
                                      {QStringLiteral("Valuta2"), QStringLiteral("Euro")}});
              }),
              QStringLiteral("Failed to set data for 'Valuta1': the settings key does not exist"));
    EXPECT_EQ(fileBytes(), removed);
    // Guards the test itself: if the installed file equalled the earlier one, the key would not
    // have been removed and the check above would show nothing.
    EXPECT_NE(before, removed);
}

// Two helper processes write to the same key of a file that does not exist at the start, so they
// also compete to create it. Reading the file, changing it and replacing it must be one step for
// other processes, or one writer would put back a version without the other's latest value.
TEST_F(RegistryTest, TwoProcessesSavingAtOnceLoseNothing) {
    constexpr int rounds = 150;
    const QStringList prefixes = {QStringLiteral("A"), QStringLiteral("B")};
    // A QProcess can be neither copied nor moved, so the vector holds pointers. Both are started
    // in this loop and waited for in a second one; waiting here would run them one after the
    // other.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString &prefix : prefixes) {
        auto writer = std::make_unique<QProcess>();
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(QStringLiteral(REGISTRY_WRITER),
                      {path, setupKey, prefix, QString::number(rounds)});
        writers.push_back(std::move(writer));
    }
    for (auto &writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(120000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0);
    }

    Registry registry;
    registry.setRootKey(RootKey::LocalMachine);
    ASSERT_TRUE(registry.openKey(setupKey, false));
    // Each prefix should have left names ending in 0 to 149 with that number as the value, 300 in
    // all. Losses are counted so that a failure gives one number, not hundreds of messages.
    int missing = 0;
    for (const QString &prefix : prefixes) {
        for (int n = 0; n < rounds; ++n) {
            if (registry.readString(prefix + QString::number(n)) != QString::number(n))
                ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
}

} // namespace
