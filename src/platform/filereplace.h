// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Replacing a file so that, whenever the process dies, the file is the old
// one or the new one, whole: the bytes go to a hidden temporary file beside
// it (".registry.reg.solvano-save-XXXXXX"), are synced, and the temporary
// file is renamed over it. A replace killed half-way leaves at most its
// temporary file, which the next replace removes; other files beside it,
// such as a user's "registry.reg.backup", are never touched.
namespace solvano {

// The fixed points of every replace, where a test can kill the process.
enum class SavePoint {
    BeforeRename, // the new file is written and synced under its temporary name
    AfterRename,  // the new file is in place; the folder is not yet synced
};
using SavePointHook = std::function<void(SavePoint)>;

// Replaces `path`, or the file its symbolic links lead to, with `bytes`.
// A file whose permission bits deny this user writing is left as it is (root
// is held to the owner's bit): EACCES. Any failure removes the temporary file
// and leaves the old one. Only one replace of a file may run at a time: the
// caller holds a lock against other processes. `reach`, when set, is called
// at each save point. Returns 0, or the errno of the step that failed.
int replaceFile(const QString &path, const QByteArray &bytes, const SavePointHook &reach);

// Creates `directory` and the folders above it that are missing. Returns 0,
// or the errno of the first that could not be made (ENOTDIR where a file
// stands in the way).
int createFolder(const QString &directory);

} // namespace solvano
