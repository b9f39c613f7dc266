// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>
#include <memory>

// The bounds every XML document the program reads is held to, whatever
// brings it (the daily and 90-day feeds, the history, any document of the
// refresh or of `update`). Qt's parser keeps every open element, and a
// piece of markup or text whole, until it ends: without bounds a 64 MiB
// document of nested elements costs gigabytes. The ECB's documents nest
// four deep, hold a few hundred thousand elements and no piece longer than
// a line.
namespace solvano {

inline constexpr int kMaxXmlDepth = 32;
inline constexpr qint64 kMaxXmlElements = 4'000'000;
// A tag with its attributes, a run of text, a comment or a declaration.
inline constexpr qint64 kMaxXmlTokenBytes = 64 * 1024;

// A QXmlStreamReader over `source` (open for reading, outliving this) that
// stops at the first bound passed: elements nested deeper than
// kMaxXmlDepth, more than kMaxXmlElements of them, one piece longer than
// kMaxXmlTokenBytes (the parser is never given more than about that beyond
// the last piece it finished), or entities declared in the document, which
// would let a few bytes stand for megabytes.
class BoundedXmlReader {
public:
    explicit BoundedXmlReader(QIODevice &source);
    ~BoundedXmlReader();
    BoundedXmlReader(const BoundedXmlReader &) = delete;
    BoundedXmlReader &operator=(const BoundedXmlReader &) = delete;

    // As QXmlStreamReader::readNext(); Invalid once a bound is passed.
    QXmlStreamReader::TokenType readNext();
    // At the document's end, at Qt's error, or at a bound passed.
    bool atEnd() const;
    // What passed a bound, to follow a document's name in a sentence
    // ("nests its elements more than 32 deep"); empty while none was.
    const QString &boundPassed() const { return boundPassed_; }

    // The token just read, its attributes, line and Qt's own error.
    const QXmlStreamReader &xml() const { return xml_; }

private:
    class Gate;
    void pass(const QString &what);

    std::unique_ptr<Gate> gate_;
    QXmlStreamReader xml_;
    int depth_ = 0;
    qint64 elements_ = 0;
    QString boundPassed_;
};

} // namespace solvano
