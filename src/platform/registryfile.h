// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The registry export format as data: a parsed file is a list of keys (sections)
// each holding named values. Reads version 5 exports in UTF-8 or UTF-16LE and
// ANSI REGEDIT4 exports; writes UTF-8 version 5. No file access here.
namespace solvano {

enum RegistryType : quint32 {
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    // Not a type of the registry's: an export's `"name"=-`, which asks an
    // import to delete the value. It is kept as written, a value of no text.
    RegDeletion = 0xffffffff,
};

struct RegistryValue {
    QString name; // empty for the default value, written "@"
    quint32 type = RegSz;
    QString text;    // REG_SZ only
    QByteArray data; // every other type: the bytes as the export holds them
};

// Names compare case-insensitively and keep the case they were first written with.
//
// Most keys of a registry belong to other software and are never looked at, so
// a key keeps its section of the file as text until it is first used, and a key
// nobody changed is written back as that same text.
class RegistryKey {
public:
    explicit RegistryKey(const QString &path) : path_(path) {}

    const QString &path() const { return path_; }
    const RegistryValue *value(const QString &name) const;

    void setValue(RegistryValue value);
    void setString(const QString &name, const QString &text);

private:
    friend class RegistryDocument;
    friend class RegistryParser;

    struct Section {
        qsizetype begin; // the '[' of its first line
        qsizetype bodyBegin;
        qsizetype end;
    };

    void decode() const;
    void insert(RegistryValue value) const;
    void appendExport(QByteArray &out) const;

    QString path_;
    QByteArray source_; // the whole file as UTF-8, shared by all keys
    bool regedit4_ = false;
    bool sourceExportable_ = false;
    QList<Section> sections_; // more than one when the file repeats the key
    bool changed_ = false;

    mutable bool decoded_ = false;
    mutable QList<RegistryValue> values_;
    mutable QHash<QString, qsizetype> indexByFoldedName_;
    mutable QByteArray exportText_; // serialised once after each change
};

class RegistryDocument {
public:
    RegistryDocument();
    ~RegistryDocument();
    RegistryDocument(RegistryDocument &&) noexcept;
    RegistryDocument &operator=(RegistryDocument &&) noexcept;

    // Paths are full ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), compared case-insensitively.
    RegistryKey *key(const QString &path);
    const RegistryKey *key(const QString &path) const;
    // A key exists when it has a section or when a section lies below it.
    bool hasKey(const QString &path) const;
    RegistryKey &addKey(const QString &path); // the existing key when there is one

    QByteArray toExport() const; // UTF-8, version 5 header

private:
    friend class RegistryParser;

    std::vector<std::unique_ptr<RegistryKey>> keys_; // file order
    QHash<QString, RegistryKey *> keyByFoldedPath_;
    QSet<QString> foldedAncestors_;
};

struct RegistryParseError {
    int line = 0; // 1-based
    QString message;
};

// Checks the whole file; values are decoded when their key is first used.
// On failure `into` is left in an unspecified state.
std::optional<RegistryParseError> parseRegistryExport(const QByteArray &file,
                                                      RegistryDocument &into);

// REG_EXPAND_SZ data as text: UTF-16LE up to the first NUL.
QString expandStringText(const QByteArray &data);

} // namespace solvano
