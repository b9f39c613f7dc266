// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_check.h"

#include "platform/registryfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

using namespace solvano;

namespace {

const QString markerName = QStringLiteral("fuzz \"marker\"");
const QString markerText = QStringLiteral("C:\\x \"y\"");

// The key paths named by the bracketed lines of an export.
QList<QString> bracketedPaths(const QByteArray &text) {
    QList<QString> paths;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[') && trimmed.endsWith(']') && trimmed.size() >= 2)
            paths.append(QString::fromUtf8(trimmed.sliced(1, trimmed.size() - 2)));
    }
    return paths;
}

} // namespace

// Whatever parses is written out again and parses again. Every other key is
// changed, so both ways a key is written (its own text kept, or its values
// serialised anew) are exercised; the changed value must survive the trip,
// and writing the re-read document gives the same file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    RegistryDocument document;
    if (parseRegistryExport(file, document))
        return 0;

    QList<QString> changed;
    const QList<QString> paths = bracketedPaths(document.toExport());
    for (qsizetype i = 0; i < paths.size(); i += 2) {
        if (RegistryKey *key = document.key(paths[i])) {
            key->setString(markerName, markerText);
            changed.append(key->path());
        }
    }

    const QByteArray written = document.toExport();
    RegistryDocument reread;
    const auto error = parseRegistryExport(written, reread);
    FUZZ_CHECK(!error.has_value());
    for (const QString &path : changed) {
        const RegistryKey *key = reread.key(path);
        FUZZ_CHECK(key != nullptr);
        const RegistryValue *value = key->value(markerName);
        FUZZ_CHECK(value != nullptr && value->type == RegSz && value->text == markerText);
    }
    FUZZ_CHECK(reread.toExport() == written);
    return 0;
}
