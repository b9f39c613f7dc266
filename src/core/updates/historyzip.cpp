// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/historyzip.h"

#include "core/documents/historydocument.h"
#include "platform/documentlimit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <zip.h>

namespace solvano {
namespace {

// The bytes asked of the archive at a time.
constexpr qint64 kReadChunk = 256 * 1024;

// zip_discard() closes the archive without writing anything back, which suits one opened
// read-only.
struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

HistoryError damaged(const char *reason) {
    return HistoryError(
        QStringLiteral("The history's ZIP is damaged: %1").arg(QString::fromUtf8(reason)));
}

// The message is copied into the HistoryError first, because zip_error_fini() frees what the text
// may point to.
HistoryError damaged(zip_error_t &error) {
    HistoryError fault = damaged(zip_error_strerror(&error));
    zip_error_fini(&error);
    return fault;
}

// The archive read straight from `bytes`, which must outlive it.
Archive openArchive(QByteArrayView bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: the bytes stay the caller's.
    zip_source_t *source =
        zip_source_buffer_create(bytes.data(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    if (!source)
        throw damaged(error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // Only a successful open hands the source to the archive, so after a failure it must be
        // freed here.
        zip_source_free(source);
        throw damaged(error);
    }
    zip_error_fini(&error);
    return Archive(archive);
}

bool isCsvName(const char *name) {
    const std::size_t length = std::strlen(name);
    // The length test keeps the pointer from starting before the name. For "a.CSV", length 5, the
    // comparison starts at offset 1 and matches.
    return length >= 4 && strncasecmp(name + length - 4, ".csv", 4) == 0;
}

zip_uint64_t firstCsvEntry(zip_t *archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name && isCsvName(name))
            return static_cast<zip_uint64_t>(i);
    }
    throw HistoryError(QStringLiteral("The history's ZIP holds no CSV file"));
}

} // namespace

bool isZip(QByteArrayView bytes) {
    return bytes.startsWith("PK\x03\x04");
}

QByteArray inflatedHistoryCsv(QByteArrayView zip) {
    const Archive archive = openArchive(zip);
    // Declared after the archive, so it is destroyed first: the entry is closed while its archive
    // is still open.
    const Entry entry(zip_fopen_index(archive.get(), firstCsvEntry(archive.get()), 0));
    if (!entry)
        throw damaged(zip_strerror(archive.get()));

    // The size the archive declares is not trusted, not even to reserve room:
    // the bytes are counted as they are inflated, and the room grows with them.
    QByteArray csv;
    // The bytes inflated so far; csv.size() is the room, which runs ahead of it.
    qint64 size = 0;
    for (;;) {
        // Makes room for one whole chunk, doubling where that gives more: 256 KiB, 512 KiB, 1 MiB,
        // which then takes two more chunks before growing. The cap is one chunk above the limit,
        // so a read that starts at exactly 64 MiB still fits and can show that there is more.
        if (csv.size() < size + kReadChunk)
            csv.resize(std::min(std::max(2 * csv.size(), size + kReadChunk),
                                kMaxDocumentBytes + kReadChunk));
        const zip_int64_t read = zip_fread(entry.get(), csv.data() + size, kReadChunk);
        if (read < 0)
            throw damaged(zip_file_strerror(entry.get()));
        if (read == 0)
            break;
        size += read;
        // Exactly 64 MiB passes and one byte more throws.
        if (size > kMaxDocumentBytes)
            throw HistoryError(QStringLiteral("The history's CSV is larger than %1 MB")
                                   .arg(kMaxDocumentBytes / (1024 * 1024)));
    }
    // Cuts off the room that was never filled.
    csv.truncate(size);
    return csv;
}

} // namespace solvano
