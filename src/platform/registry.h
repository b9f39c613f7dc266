// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/filereplace.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

// The registry, kept as one export-format text file. An accessor behaves like
// the original platform's: choose a root, open a key, read and write string
// values. Every write is durable at once: under a lock against other
// instances the file is re-read, changed and replaced atomically: written in
// full to a hidden temporary file beside it
// (".registry.reg.solvano-save-XXXXXX"), synced, and renamed over it. A save
// killed half-way leaves the old file whole and at most its temporary file,
// which the next save removes. Other files beside it, such as a user's
// "registry.reg.backup", are never touched.
namespace solvano {

enum class RootKey { CurrentUser, LocalMachine };

// Default: $XDG_CONFIG_HOME/solvano/registry.reg. Tests point it elsewhere.
QString registryFilePath();
void setRegistryFilePath(const QString &path); // empty restores the default

// Test only: called at the fixed points of every save (SavePoint), so that a
// test can kill the saving process exactly there.
void setSavePointHookForTesting(SavePointHook hook);

class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    void setRootKey(RootKey root);

    // Leading and trailing backslashes are ignored; names compare
    // case-insensitively. With canCreate a missing key is created at once.
    // Returns false when the key cannot be opened (or created); reads then
    // give empty texts and writes fail.
    bool openKey(const QString &path, bool canCreate);
    void closeKey();

    // Empty when absent. REG_SZ and REG_EXPAND_SZ are text; any other type
    // throws RegistryError "Invalid data type for '<name>'".
    QString readString(const QString &name) const;

    // Throws RegistryError "Failed to set data for '<name>': <reason>".
    void writeString(const QString &name, const QString &value);

    // All values in one save, so that the file holds all of them or none: one
    // lock, one re-read, one replace. On failure the file is unchanged and
    // RegistryError "Failed to set data for '<first name>': <reason>" is
    // thrown (savefailure.h has the reasons): SettingsLockedError when
    // another program held the lock longer than a save waits, a quarter of a
    // second. A key that could not be opened fails with the reason it could
    // not; with no key opened at all the message is the bare first part.
    void writeStrings(const QList<QPair<QString, QString>> &values);

    // One save decided under the lock: `change` reads the open key's values
    // as the file holds them at that moment (readString's rules, so a value
    // of another type throws) and returns the values to write, all in one
    // save as writeStrings does; when it returns none, nothing is written and
    // the file is left alone. Whatever `change` throws ends the save with the
    // file unchanged. Failures as for writeStrings, named after the first
    // value `change` wrote or, when it wrote none, `name`.
    using ValueReader = std::function<QString(const QString &name)>;
    using Change = std::function<QList<QPair<QString, QString>>(const ValueReader &read)>;
    void updateStrings(const QString &name, const Change &change);

    // Set when the file exists but does not parse: names the file and the
    // line. Such a file is never overwritten.
    QString loadProblem() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace solvano
