#pragma once
// The profile functions of the original platform over INI files on disk: UTF-8 texts in the
// program, GBK bytes with CR LF line ends in the file. Lookup and layout rules: see
// platform/profile_document.h.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The value of [section] key, or `default_value` (its trailing blanks removed) when the file,
// the section or the key is missing or the file cannot be read. As with a buffer of
// `buffer_size` bytes, the result holds at most buffer_size - 1 bytes of its GBK form, cut
// only between characters (a value read and written back is never corrupted); a buffer of 0
// or 1 byte gives "". Never fails on a damaged file: lines that are not sections or entries
// are skipped.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, std::size_t buffer_size,
                                    const std::filesystem::path& file);

// Writes [section] key = value, creating the file (not its folder) and the section as needed;
// every other line keeps its bytes. Section, key and value end at a NUL character, as C
// strings do; characters that GBK cannot hold become "?". The file is replaced as a whole
// through a temporary file in the same folder, so a failed write (full disk, read-only folder)
// leaves the old file intact (platform/file_io.h). Returns false, writing nothing, when the
// write fails, when the file is read-only, when the existing file cannot be read (not a regular
// file, too large), or when the texts cannot be stored as one line that reads back the same (a
// CR or LF anywhere, a key containing "=" or starting with "[").
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file);

struct ProfileEntry {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

// Writes the entries in their order as WritePrivateProfileString writes each, with one read of
// the file and one replacement (so a reader sees all of them or none): an entry that cannot
// be stored as one line is left out, the others are written. False when any entry was left
// out or the write failed.
bool WritePrivateProfileEntries(std::initializer_list<ProfileEntry> entries,
                                const std::filesystem::path& file);

}  // namespace platform
