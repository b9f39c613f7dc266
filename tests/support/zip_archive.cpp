// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/zip_archive.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <zip.h>

namespace solvano::test {

// Builds a ZIP archive in a growable memory source, then reads the finished bytes back out of that
// source. Entries are only registered in the loop; zip_close writes the archive, so the read back
// has to follow it.
QByteArray zipArchive(const std::vector<ZipEntry> &entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        ADD_FAILURE() << "zip buffer: " << zip_error_strerror(&error);
        return {};
    }
    zip_source_keep(buffer); // still read after the archive is closed
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        ADD_FAILURE() << "zip open: " << zip_error_strerror(&error);
        zip_source_free(buffer);
        return {};
    }
    for (const ZipEntry &entry : entries) {
        // The last argument 0 leaves the bytes with the entry, so entries must stay alive and
        // unchanged until zip_close has read them.
        zip_source_t *content = zip_source_buffer(archive, entry.content.constData(),
                                                  zip_uint64_t(entry.content.size()), 0);
        // A null content becomes index -1, so both failures reach the same report.
        const zip_int64_t index = content ? zip_file_add(archive, entry.name, content, 0) : -1;
        if (index < 0 || (entry.stored && zip_set_file_compression(archive, zip_uint64_t(index),
                                                                   ZIP_CM_STORE, 0) < 0))
            ADD_FAILURE() << "zip entry " << entry.name << ": " << zip_strerror(archive);
    }
    // A failed zip_close leaves the archive open, so it must still be discarded.
    if (zip_close(archive) < 0) {
        ADD_FAILURE() << "zip close: " << zip_strerror(archive);
        zip_discard(archive);
    }

    QByteArray bytes;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        bytes.resize(qsizetype(zip_source_tell(buffer)));
        zip_source_seek(buffer, 0, SEEK_SET);
        if (zip_source_read(buffer, bytes.data(), zip_uint64_t(bytes.size())) != bytes.size())
            ADD_FAILURE() << "zip read back";
        zip_source_close(buffer);
    }
    // Drops the reference taken by zip_source_keep.
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

} // namespace solvano::test
