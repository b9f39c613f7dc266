// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Decompresses a gzip or deflate body as it arrives. Qt would do it too, but
// a compressed body that breaks off then reads as a shorter document without
// a word, and a corrupt one fails without saying why.
namespace solvano {

class Inflater {
public:
    enum class Format { Gzip, Deflate };
    // The format a Content-Encoding names, or none for anything else.
    static std::optional<Format> formatOf(QByteArrayView contentEncoding);

    explicit Inflater(Format format);
    ~Inflater();
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Decompresses `input`, handing the output to `out` in pieces. Throws
    // HttpError "Decompression failed: <why>" on corrupt data and
    // std::bad_alloc when zlib runs out of memory.
    void feed(QByteArrayView input, const std::function<void(QByteArrayView)> &out);
    // Whether the compressed data ended as its format says it must.
    bool complete() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace solvano
