// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savefailure.h"

#include "platform/errors.h"

#include <cerrno>
#include <cstring>

namespace solvano {
namespace {

// The system's short description, in English as every other message is:
// "Read-only file system", "Permission denied".
QString systemReason(int error) {
    // Unlike strerror, strerrordesc_np ignores the locale. It returns null for a number it does
    // not know, so 9999 would read "system error 9999".
    if (const char *description = ::strerrordesc_np(error))
        return QString::fromLatin1(description);
    return QStringLiteral("system error %1").arg(error);
}

} // namespace

QString saveFailureReason(const SaveFailure &failure) {
    switch (failure.kind) {
    case SaveFailure::Kind::Locked:
        return QStringLiteral("the settings are locked by another program");
    case SaveFailure::Kind::FileUnreadable:
        return QStringLiteral("the settings file was changed and can no longer be read");
    case SaveFailure::Kind::KeyMissing:
        return QStringLiteral("the settings key does not exist");
    case SaveFailure::Kind::System:
        // Only this kind goes on to the errno below; the others have returned without looking at
        // `error`.
        break;
    }
    switch (failure.error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return QStringLiteral("the disk is full or the file would be too large");
    default:
        return systemReason(failure.error);
    }
}

void throwSaveFailure(const QString &name, const SaveFailure &failure) {
    // Both arguments go into one arg() call, so a "%2" inside the name stays as it is instead of
    // being replaced by the reason.
    const QString message =
        QStringLiteral("Failed to set data for '%1': %2").arg(name, saveFailureReason(failure));
    // Locked has its own exception type, so a caller can tell it apart. Each path throws, as
    // [[noreturn]] requires.
    if (failure.kind == SaveFailure::Kind::Locked)
        throw SettingsLockedError(message);
    throw RegistryError(message);
}

} // namespace solvano
