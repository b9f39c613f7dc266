// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registryfile.h"

#include <QStringDecoder>

namespace solvano {
namespace {

// Reads registry export text into keys and writes a document back as a version 5 export. Loading
// checks every line but builds no values: each key only remembers which byte ranges of the source
// belong to it. The first access to a key's values scans those ranges again with the same scan
// functions, this time collecting. On export, an untouched key can be copied byte for byte, while
// the others are rendered from their values.
constexpr QByteArrayView version5Header = "Windows Registry Editor Version 5.00";
constexpr QByteArrayView version4Header = "REGEDIT4";
constexpr int hexLineWidth = 76;

// Folded text serves only as the lookup key for names and paths; the spelling that is written out
// is kept apart from it.
QString folded(const QString &text) {
    return text.toCaseFolded();
}

bool startsWithNoCase(QByteArrayView text, QByteArrayView prefix) {
    return text.size() >= prefix.size() &&
           text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<quint32> parseHexNumber(QByteArrayView digits) {
    // Eight digits are the most 32 bits hold: "ffffffff" just fits, and a ninth would push the top
    // digit out without notice.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 number = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + quint32(digit);
    }
    return number;
}

// The lines of a UTF-8 text, counted from 1.
struct LineReader {
    QByteArrayView text;
    qsizetype pos = 0;
    int number = 0;

    // After the last line `pos` is one past the text's size, which ends the next call. A text
    // ending in a newline therefore gives one more, empty line: "a\n" yields "a", then "". Callers
    // skip empty lines, and must not use `pos` as an offset without limiting it.
    bool next(QByteArrayView &line) {
        if (pos > text.size())
            return false;
        qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            end = text.size();
        line = text.sliced(pos, end - pos);
        pos = end + 1;
        ++number;
        return true;
    }
};

// Every check on a value line returns an error message, or nullptr when the line is sound.
using Problem = const char *;

// Reads the quoted text whose opening quote is at `at`; `at` ends past the closing one.
Problem scanQuoted(QByteArrayView line, qsizetype &at, QString *text) {
    bool escaped = false;
    qsizetype i = at + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\') {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // text: in "a\"b" the scan stops at the last quote. A backslash at the end of the line
            // has no partner and is an error.
            if (i + 1 >= line.size() || (line[i + 1] != '\\' && line[i + 1] != '"'))
                return "unknown escape sequence (only \\\\ and \\\" are allowed)";
            escaped = true;
            ++i;
        }
    }
    if (i >= line.size())
        return "text without closing quote";
    if (text) {
        const QByteArrayView raw = line.sliced(at + 1, i - at - 1);
        if (!escaped) {
            *text = QString::fromUtf8(raw);
        } else {
            QByteArray plain;
            plain.reserve(raw.size());
            // Stepping past a backslash cannot overrun here, since the loop above has made sure
            // that each one is followed by the character it escapes.
            for (qsizetype j = 0; j < raw.size(); ++j)
                plain.append(raw[j] == '\\' ? raw[++j] : raw[j]);
            *text = QString::fromUtf8(plain);
        }
    }
    at = i + 1;
    return nullptr;
}

// One line of comma-separated bytes; a continued line may end in a comma.
Problem scanHexBytes(QByteArrayView list, bool continued, QByteArray *bytes) {
    // An empty list is sound: "hex:" alone is a value of no bytes, and a line may hold just the
    // continuation backslash.
    if (list.trimmed().isEmpty())
        return nullptr;
    qsizetype start = 0;
    while (true) {
        const qsizetype comma = list.indexOf(',', start);
        const QByteArrayView token =
            list.sliced(start, (comma < 0 ? list.size() : comma) - start).trimmed();
        // In "01,02,\" the comma before the backslash leaves an empty last token, which ends the
        // line. Without the continuation the same token falls through and is reported as an
        // invalid byte.
        if (token.isEmpty() && comma < 0 && continued)
            return nullptr;
        const auto byte = token.size() <= 2 ? parseHexNumber(token) : std::nullopt;
        if (!byte)
            return "invalid hexadecimal byte";
        if (bytes)
            bytes->append(char(*byte));
        if (comma < 0)
            return nullptr;
        start = comma + 1;
    }
}

// REGEDIT4 stores the string types as ANSI bytes; the model holds them as UTF-16LE.
QByteArray widenLatin1(const QByteArray &bytes) {
    // The Latin-1 codes are the first 256 of Unicode, so a zero high byte after each one makes the
    // UTF-16LE unit: e9 becomes e9 00.
    QByteArray wide;
    wide.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        wide.append(byte);
        wide.append('\0');
    }
    return wide;
}

// `rest` is what follows "hex" on the value's line. Continuation lines are taken from the caller's
// reader, which afterwards stands behind the whole value, so the caller goes on with the next one.
// The type in parentheses is hexadecimal; without parentheses the value is binary.
Problem scanHexValue(QByteArrayView rest, LineReader &lines, bool regedit4, RegistryValue *value) {
    quint32 type = RegBinary;
    if (rest.startsWith('(')) {
        const qsizetype close = rest.indexOf(')');
        const auto number = close < 0 ? std::nullopt : parseHexNumber(rest.sliced(1, close - 1));
        if (!number)
            return "invalid type in hex(...)";
        type = *number;
        rest = rest.sliced(close + 1);
    }
    if (!rest.startsWith(':'))
        return "expected ':' after hex";
    rest = rest.sliced(1);

    QByteArray bytes;
    QByteArray *collect = value ? &bytes : nullptr;
    while (true) {
        const bool continued = rest.endsWith('\\');
        if (continued)
            rest.chop(1);
        if (Problem problem = scanHexBytes(rest, continued, collect))
            return problem;
        if (!continued)
            break;
        if (!lines.next(rest) || rest.trimmed().isEmpty())
            return "continuation line missing";
        // The caller trimmed only the first line. Here the trim removes the indent and a carriage
        // return, which would otherwise hide the backslash that announces yet another line.
        rest = rest.trimmed();
    }
    if (!value)
        return nullptr;

    value->type = type;
    if (type == RegSz) {
        QString text =
            regedit4 ? QString::fromLatin1(bytes)
                     : QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                          bytes.size() / 2);
        // Only one terminating NUL is dropped: 61,00,00,00 gives "a". Further NULs stay in the
        // text, and appendValue() then writes it in the byte form again.
        if (text.endsWith(QChar(0)))
            text.chop(1);
        value->text = text;
    } else if (regedit4 && (type == RegExpandSz || type == 7)) {
        value->data = widenLatin1(bytes);
    } else {
        value->data = bytes;
    }
    return nullptr;
}

// One value, with any continuation lines taken from `lines`. With `value` null it only checks.
Problem scanValue(QByteArrayView line, LineReader &lines, bool regedit4, RegistryValue *value) {
    // Expects a trimmed line. The checking pass and the decoding pass both go through here, so
    // whatever the first accepts the second can read. After '@' the name stays empty, which is how
    // the key's default value is stored and recognised on export.
    qsizetype at = 0;
    if (line.startsWith('@')) {
        at = 1;
    } else if (line.startsWith('"')) {
        if (Problem problem = scanQuoted(line, at, value ? &value->name : nullptr))
            return problem;
    } else {
        return "expected a key in brackets or a value";
    }
    if (at >= line.size() || line[at] != '=')
        return "expected '=' after the value name";
    const QByteArrayView data = line.sliced(at + 1);

    if (data.startsWith('"')) {
        qsizetype end = 0;
        if (Problem problem = scanQuoted(data, end, value ? &value->text : nullptr))
            return problem;
        if (!data.sliced(end).trimmed().isEmpty())
            return "unexpected text after the closing quote";
        return nullptr;
    }
    // The deletion mark is kept as a value of its own type instead of removing anything, so export
    // can write it back as "-".
    if (data == "-") {
        if (value)
            value->type = RegDeletion;
        return nullptr;
    }
    if (startsWithNoCase(data, "dword:")) {
        const auto number = parseHexNumber(data.sliced(6));
        if (!number)
            return "dword needs one to eight hexadecimal digits";
        if (value) {
            value->type = RegDword;
            // The bytes are stored lowest first: dword:0000001f becomes 1f 00 00 00. appendValue()
            // puts them together in the same order.
            for (int shift = 0; shift < 32; shift += 8)
                value->data.append(char((*number >> shift) & 0xff));
        }
        return nullptr;
    }
    if (startsWithNoCase(data, "hex"))
        return scanHexValue(data.sliced(3), lines, regedit4, value);
    return "unknown value data";
}

void appendEscaped(QString &out, const QString &text) {
    for (QChar c : text) {
        if (c == u'\\' || c == u'"')
            out.append(u'\\');
        out.append(c);
    }
}

QByteArray utf16LeBytes(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// `column` is the width already used on the line. A break can come only after a comma, once the
// line is wider than the limit. With `"a"=hex:` in front (8 columns) the comma after the 23rd byte
// is column 8 + 23 * 3 = 77, so the line breaks there; lines after it, indented by 2, hold 25
// bytes.
void appendHexBytes(QString &out, const QByteArray &bytes, qsizetype column) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out.append(u',');
            if (++column > hexLineWidth) {
                out.append(u"\\\n  ");
                column = 2;
            }
        }
        const auto byte = quint8(bytes[i]);
        out.append(QChar(digits[byte >> 4]));
        out.append(QChar(digits[byte & 0xf]));
        column += 2;
    }
}

void appendValue(QString &out, const RegistryValue &value) {
    const qsizetype lineStart = out.size();
    if (value.name.isEmpty()) {
        out.append(u'@');
    } else {
        out.append(u'"');
        appendEscaped(out, value.name);
        out.append(u'"');
    }
    out.append(u'=');
    if (value.type == RegSz) {
        // A quoted text cannot span lines; such texts go out in the byte form.
        const bool fitsQuoted = !value.text.contains(u'\n') && !value.text.contains(u'\r') &&
                                !value.text.contains(QChar(0));
        if (fitsQuoted) {
            out.append(u'"');
            appendEscaped(out, value.text);
            out.append(u'"');
        } else {
            out.append(u"hex(1):");
            // The two zero bytes are the terminator that scanHexValue() takes off again. Without
            // them a text that itself ends in a NUL would lose it on the next load.
            appendHexBytes(out, utf16LeBytes(value.text) + QByteArray(2, '\0'),
                           out.size() - lineStart);
        }
    } else if (value.type == RegDeletion) {
        out.append(u'-');
    } else if (value.type == RegDword && value.data.size() == 4) {
        // quint8 keeps bytes from 80 up from being sign-extended over the others, and the top byte
        // is widened before the shift so that it does not run into an int's sign bit. A dword
        // whose data is not four bytes long goes out in the hex form below.
        const quint32 number = quint8(value.data[0]) | quint8(value.data[1]) << 8 |
                               quint8(value.data[2]) << 16 | quint32(quint8(value.data[3])) << 24;
        out.append(QStringLiteral("dword:%1").arg(number, 8, 16, QLatin1Char('0')));
    } else {
        if (value.type == RegBinary)
            out.append(u"hex:");
        else
            out.append(QStringLiteral("hex(%1):").arg(value.type, 0, 16));
        appendHexBytes(out, value.data, out.size() - lineStart);
    }
    out.append(u'\n');
}

// The 1-based line holding the first byte that is not UTF-8.
int firstBadUtf8Line(QByteArrayView bytes) {
    // Splitting before checking is sound because a newline byte is never part of a longer UTF-8
    // sequence: a sequence cut off by a line end makes that very line invalid.
    LineReader lines{bytes};
    QByteArrayView line;
    while (lines.next(line)) {
        if (!line.isValidUtf8())
            return lines.number;
    }
    return lines.number;
}

} // namespace

// The checking pass over UTF-8 text. It records for each key header where the header begins, where
// its values begin and where the key ends, and stops at the first error with the reader's current
// line, which for a continued value is the continuation line. Keys found before an error remain in
// `into`, so a caller should discard the document when an error is returned.
class RegistryParser {
public:
    static std::optional<RegistryParseError> run(const QByteArray &utf8, bool regedit4,
                                                 bool exportable, RegistryDocument &into) {
        LineReader lines{utf8};
        const auto fail = [&](const char *message) {
            return RegistryParseError{lines.number, QString::fromLatin1(message)};
        };
        bool headerSeen = false;
        RegistryKey *current = nullptr;
        qsizetype lineStart = 0;
        QByteArrayView line;
        // `lineStart` is taken from the reader after the body has run, so it also moves past
        // continuation lines that scanValue() consumed. Comments and blank lines ahead of a key
        // header belong to the key before them.
        for (; lines.next(line); lineStart = lines.pos) {
            line = line.trimmed();
            if (line.isEmpty())
                continue;
            if (!headerSeen) {
                if (line != (regedit4 ? version4Header : version5Header))
                    return fail("not a registry export (unknown header)");
                headerSeen = true;
                continue;
            }
            if (line.startsWith(';'))
                continue;
            if (line.startsWith('[')) {
                if (!line.endsWith(']'))
                    return fail("key name without closing ']'");
                QByteArrayView path = line.sliced(1, line.size() - 2);
                if (path.startsWith('-'))
                    return fail("key deletions are not supported");
                while (path.endsWith('\\'))
                    path.chop(1);
                if (path.isEmpty())
                    return fail("empty key name");
                if (current)
                    current->sections_.last().end = lineStart;
                // A path that appears twice gives the same key again, which then holds two
                // sections.
                current = &into.addKey(QString::fromUtf8(path));
                current->source_ = utf8;
                current->regedit4_ = regedit4;
                current->sourceExportable_ = exportable;
                current->decoded_ = false;
                // The end is provisional until the next header or the end of the text sets it. The
                // minimum is needed when the header is the last line and has no newline, as the
                // reader then stands one past the text.
                current->sections_.append(
                    {lineStart, std::min(lines.pos, utf8.size()), utf8.size()});
                continue;
            }
            if (!current)
                return fail("value outside any key");
            if (Problem problem = scanValue(line, lines, regedit4, nullptr))
                return fail(problem);
        }
        if (!headerSeen)
            return RegistryParseError{1, QStringLiteral("not a registry export (no header)")};
        if (current)
            current->sections_.last().end = utf8.size();
        return std::nullopt;
    }
};

// Null when there is no such value. The pointer leads into `values_`, so it should not be kept
// across a change to the key.
const RegistryValue *RegistryKey::value(const QString &name) const {
    decode();
    const auto found = indexByFoldedName_.constFind(folded(name));
    return found == indexByFoldedName_.cend() ? nullptr : &values_[*found];
}

void RegistryKey::setValue(RegistryValue value) {
    // Decoding must come first: done later, it would insert the file's old value over the new one.
    decode();
    insert(std::move(value));
    changed_ = true;
    exportText_.clear();
}

void RegistryKey::setString(const QString &name, const QString &text) {
    RegistryValue value;
    value.name = name;
    value.text = text;
    setValue(std::move(value));
}

void RegistryKey::decode() const {
    if (decoded_)
        return;
    decoded_ = true;
    for (const Section &section : sections_) {
        // The parser checked every line, so nothing here can fail.
        LineReader lines{QByteArrayView(source_).first(section.end), section.bodyBegin};
        QByteArrayView line;
        while (lines.next(line)) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(';'))
                continue;
            RegistryValue value;
            scanValue(line, lines, regedit4_, &value);
            insert(std::move(value));
        }
    }
}

void RegistryKey::insert(RegistryValue value) const {
    const QString key = folded(value.name);
    const auto found = indexByFoldedName_.constFind(key);
    if (found != indexByFoldedName_.cend()) {
        // The first spelling and position survive a replacement: setting "PATH" where "Path"
        // exists changes the data, while the export still says "Path" in its old place.
        value.name = values_[*found].name;
        values_[*found] = std::move(value);
        return;
    }
    indexByFoldedName_.insert(key, values_.size());
    values_.append(std::move(value));
}

void RegistryKey::appendExport(QByteArray &out) const {
    // Copying the source keeps the user's comments and layout. A changed key, one gathered from
    // several sections or one from a converted file is rendered from its values instead, which
    // drops comments.
    if (sourceExportable_ && !changed_ && sections_.size() == 1) {
        const Section &section = sections_.first();
        out.append(QByteArrayView(source_).sliced(section.begin, section.end - section.begin));
        if (!out.endsWith('\n'))
            out.append('\n');
        return;
    }
    // The rendered text holds at least the path line, so empty can stand for not yet built.
    // setValue() empties it for this reason.
    if (exportText_.isEmpty()) {
        decode();
        QString text;
        text.append(u'[');
        text.append(path_);
        text.append(u"]\n");
        for (const RegistryValue &value : values_)
            appendValue(text, value);
        exportText_ = text.toUtf8();
    }
    out.append(exportText_);
}

RegistryDocument::RegistryDocument() = default;
RegistryDocument::~RegistryDocument() = default;
// Moving is sound although the path index holds plain pointers: the keys are separate heap
// objects, and only their ownership changes hands.
RegistryDocument::RegistryDocument(RegistryDocument &&) noexcept = default;
RegistryDocument &RegistryDocument::operator=(RegistryDocument &&) noexcept = default;

RegistryKey *RegistryDocument::key(const QString &path) {
    return keyByFoldedPath_.value(folded(path), nullptr);
}

const RegistryKey *RegistryDocument::key(const QString &path) const {
    return keyByFoldedPath_.value(folded(path), nullptr);
}

// A parent counts as existing even if it has no entry of its own: after adding A\B\C, hasKey() is
// true for A\B while key() returns null for it.
bool RegistryDocument::hasKey(const QString &path) const {
    const QString key = folded(path);
    return keyByFoldedPath_.contains(key) || foldedAncestors_.contains(key);
}

RegistryKey &RegistryDocument::addKey(const QString &path) {
    const QString foldedPath = folded(path);
    if (RegistryKey *existing = keyByFoldedPath_.value(foldedPath, nullptr))
        return *existing;
    for (qsizetype slash = foldedPath.indexOf(u'\\'); slash > 0;
         slash = foldedPath.indexOf(u'\\', slash + 1))
        foldedAncestors_.insert(foldedPath.left(slash));
    keys_.push_back(std::make_unique<RegistryKey>(path));
    // A new key has no source to read. The parser clears the flag again for keys that it finds in
    // a file.
    keys_.back()->decoded_ = true;
    keyByFoldedPath_.insert(foldedPath, keys_.back().get());
    return *keys_.back();
}

QByteArray RegistryDocument::toExport() const {
    QByteArray out;
    out.reserve((keys_.empty() ? 0 : keys_.front()->source_.size()) + 4096);
    out.append(version5Header);
    out.append('\n');
    for (const auto &key : keys_) {
        // A copied section often ends with a blank line already. Adding one only where it is
        // missing keeps blank lines from piling up over repeated saves.
        if (!out.endsWith("\n\n"))
            out.append('\n');
        key->appendExport(out);
    }
    return out;
}

std::optional<RegistryParseError> parseRegistryExport(const QByteArray &file,
                                                      RegistryDocument &into) {
    QByteArrayView bytes(file);
    if (bytes.isEmpty())
        return std::nullopt; // an empty file holds nothing to lose
    if (bytes.startsWith("\xff\xfe")) {
        if (bytes.size() % 2 != 0)
            return RegistryParseError{1, QStringLiteral("UTF-16 file with an odd number of bytes")};
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        const QString text = decoder(bytes.sliced(2));
        if (decoder.hasError())
            return RegistryParseError{1, QStringLiteral("not valid UTF-16")};
        // Sections are byte offsets into the UTF-8 text, so the converted text, not the file,
        // becomes the source. It is marked as not exportable, and its keys are rendered on export.
        return RegistryParser::run(text.toUtf8(), false, false, into);
    }
    if (bytes.startsWith(version4Header))
        return RegistryParser::run(QString::fromLatin1(bytes).toUtf8(), true, false, into);
    const bool byteOrderMark = bytes.startsWith("\xef\xbb\xbf");
    if (byteOrderMark)
        bytes = bytes.sliced(3);
    if (!bytes.isValidUtf8())
        return RegistryParseError{firstBadUtf8Line(bytes), QStringLiteral("not valid UTF-8")};
    // The source handed on has no byte order mark, so its first line matches the header.
    return RegistryParser::run(byteOrderMark ? bytes.toByteArray() : file, false, true, into);
}

QString expandStringText(const QByteArray &data) {
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2);
    // Cuts at the first NUL, unlike the loading of plain texts, which removes just one at the end.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace solvano
