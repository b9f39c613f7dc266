// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why a save of the settings failed, and the error that says so.
namespace solvano {

struct SaveFailure {
    enum class Kind {
        Locked,         // another program held the settings' lock all the while
        FileUnreadable, // the file no longer parses, or is no longer an ordinary file
        KeyMissing,     // the key does not exist, or was removed since it was opened
        System,         // a call of the system failed with `error`
    };
    Kind kind = Kind::System;
    int error = 0; // the errno, for System
};

// The reason that follows "Failed to set data for '<name>': ".
QString saveFailureReason(const SaveFailure &failure);

// Throws "Failed to set data for '<name>': <reason>": SettingsLockedError
// for a lock held elsewhere, RegistryError for the rest.
[[noreturn]] void throwSaveFailure(const QString &name, const SaveFailure &failure);

} // namespace solvano
