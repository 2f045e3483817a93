#pragma once
// An INI file held as its lines, with the lookup and edit rules of the profile functions.
// Works on the bytes of the file (GBK); text conversion is the caller's.
//
// Reading rules:
// - A section line is "[" name "]" (blanks before "[" allowed; the name ends at the last "]"
//   and is trimmed). An entry line is key "=" value, split at the first "="; key and value are
//   trimmed of blanks and tabs. Any other line (no "=", binary junk, a cut line) is kept but
//   means nothing; lines before the first section mean nothing either.
// - Section and key names match without regard to ASCII letter case; the bytes of GBK
//   double-byte characters are compared as they are.
// - A value enclosed in one pair of matching double or single quotes loses them; a value ends
//   at a NUL byte.
// - With a section name in several places, the first matching key in any of them counts.
// Lines end at CR LF, LF or CR.
//
// Writing rules:
// - An existing key gets its new value in place (the line keeps its key as spelled in the
//   file); a new key goes right after the last entry of the first section of that name; a new
//   section goes at the end of the file. Keys and section names are written verbatim (a key
//   such as "CT SN: " keeps its trailing blank). New lines end with CR LF. Every other line
//   keeps its bytes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileDocument {
  public:
    static ProfileDocument parse(std::string_view bytes);

    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    // The caller has checked that section, key and value are single-line texts (see
    // is_writable_* below).
    void set(std::string_view section, std::string_view key, std::string_view value);

    std::string bytes() const;

  private:
    struct Line {
        std::string text;
        std::string ending;  // "\r\n", "\n", "\r", or "" for a last line without one
    };

    // Index of the matching entry line, searching every section of that name.
    std::optional<std::size_t> find_entry(std::string_view section, std::string_view key) const;
    void ensure_line_ended(std::size_t index);

    std::vector<Line> lines_;
};

// Names and values that a written line can hold so that it reads back the same.
bool is_writable_section(std::string_view section);
bool is_writable_key(std::string_view key);
bool is_writable_value(std::string_view value);

}  // namespace platform
