/*
 * Reads whole entries of a zip file into strings through libzip. One read-only handle is opened by
 * the constructor, used by the lookups and given up by the destructor.
 */
#include "sheets/zip_archive.h"

#include <zip.h>

#include "sheets/error.h"

namespace sheets {
namespace {

// No part of a workbook this program reads comes near this; a larger entry is taken for damage.
constexpr zip_uint64_t kMaxEntrySize = 256u << 20;

}  // namespace

ZipArchive::ZipArchive(const std::string& path) : path_(path) {
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive_) fail("the workbook cannot be opened: " + path);
}

ZipArchive::~ZipArchive() {
    // Closes the archive without writing anything back.
    if (archive_) zip_discard(archive_);
}

bool ZipArchive::has(std::string_view name) const {
    // The name is copied because a string_view need not end in a null character.
    return zip_name_locate(archive_, std::string(name).c_str(), 0) >= 0;
}

std::string ZipArchive::read(std::string_view name) const {
    const std::string entry(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks which fields it has filled in, so the size counts only with its flag set.
    if (zip_stat(archive_, entry.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        fail("the workbook " + path_ + " lacks its part " + entry);
    }
    if (stat.size > kMaxEntrySize) fail("the part " + entry + " of " + path_ + " is too large");
    zip_file_t* file = zip_fopen(archive_, entry.c_str(), 0);
    if (!file) fail("the part " + entry + " of " + path_ + " cannot be read");
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    // An empty entry needs no read; for others, a short count is reported as damage.
    zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
        fail("the part " + entry + " of " + path_ + " is damaged");
    }
    return bytes;
}

}  // namespace sheets
