// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/inflater.h"

#include "platform/errors.h"

#include <array>
#include <new>
#include <zlib.h>

namespace solvano {
namespace {

// Runs compressed bytes through one zlib stream and hands the output on in pieces of at most 64
// KB. The constructor opens the stream for the chosen format, and feed() carries its state from
// one chunk to the next. A body that breaks off raises no error in feed(), so the caller asks
// complete() after the last chunk.
constexpr int gzipWindow = 15 + 16;
constexpr int zlibWindow = 15;
// A negative value tells zlib to expect bare deflate data, without header or checksum.
constexpr int rawWindow = -15;

HttpError failed(const z_stream &stream, int code) {
    QString why;
    if (stream.msg)
        why = QString::fromLatin1(stream.msg);
    else if (code == Z_NEED_DICT)
        why = QStringLiteral("the data needs a preset dictionary");
    else
        why = QStringLiteral("the compressed data is corrupt (zlib error %1)").arg(code);
    return HttpError(QStringLiteral("Decompression failed: %1").arg(why));
}

} // namespace

struct Inflater::State {
    z_stream stream{};
    Format format;
    bool started = false; // some output came, or the format's header was accepted
    // Set at the end of a member and cleared when another gzip member follows.
    bool ended = false;
    int window = zlibWindow;

    void open(int bits) {
        window = bits;
        const int code = inflateInit2(&stream, bits);
        if (code == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (code != Z_OK)
            throw failed(stream, code);
    }
};

std::optional<Inflater::Format> Inflater::formatOf(QByteArrayView contentEncoding) {
    // Case and outer blanks do not matter, but a list such as "gzip, deflate" matches no name.
    const QByteArray name = contentEncoding.trimmed().toByteArray().toLower();
    if (name == "gzip" || name == "x-gzip")
        return Format::Gzip;
    if (name == "deflate")
        return Format::Deflate;
    return std::nullopt;
}

Inflater::Inflater(Format format) : state_(std::make_unique<State>()) {
    state_->format = format;
    state_->open(format == Format::Gzip ? gzipWindow : zlibWindow);
}

Inflater::~Inflater() {
    inflateEnd(&state_->stream);
}

bool Inflater::complete() const {
    return state_->ended;
}

void Inflater::feed(QByteArrayView input, const std::function<void(QByteArrayView)> &out) {
    State &s = *state_;
    std::array<char, 64 * 1024> piece;
    z_stream &z = s.stream;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    z.avail_in = static_cast<uInt>(input.size());
    while (z.avail_in > 0) {
        if (s.ended) {
            // gzip allows members one after another; anything else after the end is wrong.
            if (s.format != Format::Gzip)
                throw HttpError(QStringLiteral(
                    "Decompression failed: data follows the end of the compressed document"));
            // Keeps the input position and window bits, so decoding goes on at the next member's
            // first byte.
            inflateReset(&z);
            s.ended = false;
        }
        z.next_out = reinterpret_cast<Bytef *>(piece.data());
        z.avail_out = static_cast<uInt>(piece.size());
        const Bytef *const before = z.next_in;
        const int code = inflate(&z, Z_NO_FLUSH);
        // Many servers send "deflate" without the zlib wrapper it names.
        if (code == Z_DATA_ERROR && !s.started && s.window == zlibWindow) {
            // Counts back in what the failed call consumed: of 100 bytes with 2 read, 98 + 2 go to
            // the raw stream.
            const uInt rest = z.avail_in + static_cast<uInt>(z.next_in - before);
            inflateEnd(&z);
            z = z_stream{};
            // Also changes s.window, so a second data error is thrown instead of retried.
            s.open(rawWindow);
            z.next_in = const_cast<Bytef *>(before);
            z.avail_in = rest;
            continue;
        }
        if (code == Z_MEM_ERROR)
            throw std::bad_alloc();
        // Z_BUF_ERROR only means that no progress was possible; Z_NEED_DICT is thrown here.
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR)
            throw failed(z, code);
        s.started = true;
        // With 24 bytes of the piece left free, 65536 - 24 = 65512 were produced. The next round
        // overwrites them, so `out` must use or copy them before it returns.
        const qsizetype produced = qsizetype(piece.size()) - qsizetype(z.avail_out);
        if (produced > 0)
            out(QByteArrayView(piece.data(), produced));
        if (code == Z_STREAM_END)
            s.ended = true;
        else if (code == Z_BUF_ERROR && z.next_in == before && produced == 0)
            break; // no progress possible: zlib waits for more input
    }
}

} // namespace solvano
