#include "platform/profile_document.h"

#include "platform/text_encoding.h"
#include "platform/trim.h"

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kNewLine = "\r\n";

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Compares two names without regard to ASCII letter case, leaving GBK double-byte characters
// alone (their trail bytes may look like ASCII letters).
bool same_name(std::string_view a, std::string_view b) {
    a = trim(a, kBlanks);
    b = trim(b, kBlanks);
    if (a.size() != b.size()) return false;
    std::size_t pos = 0;
    while (pos < a.size()) {
        const std::size_t length = gbk_char_length(a, pos);
        if (length == 2) {
            if (a.substr(pos, 2) != b.substr(pos, 2)) return false;
        } else if (ascii_lower(a[pos]) != ascii_lower(b[pos])) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::optional<std::string_view> section_name(std::string_view line) {
    const std::string_view text = trim(line, kBlanks);
    if (text.empty() || text.front() != '[') return std::nullopt;
    const auto close = text.rfind(']');
    if (close == std::string_view::npos || close == 0) return std::nullopt;
    return trim(text.substr(1, close - 1), kBlanks);
}

struct Entry {
    std::string_view raw_key;  // as in the file, before the "="
    std::string_view value;    // untrimmed, after the "="
};

std::optional<Entry> entry_of(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return Entry{line.substr(0, equals), line.substr(equals + 1)};
}

std::string clean_value(std::string_view raw) {
    std::string_view value = trim(raw, kBlanks);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    const auto nul = value.find('\0');
    if (nul != std::string_view::npos) value = value.substr(0, nul);
    return std::string(value);
}

}  // namespace

ProfileDocument ProfileDocument::parse(std::string_view bytes) {
    ProfileDocument doc;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto end = bytes.find_first_of(kNewLine, pos);
        Line line;
        if (end == std::string_view::npos) {
            line.text = std::string(bytes.substr(pos));
            pos = bytes.size();
        } else {
            line.text = std::string(bytes.substr(pos, end - pos));
            const bool crlf =
                bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            line.ending = crlf ? "\r\n" : std::string(1, bytes[end]);
            pos = end + line.ending.size();
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

std::optional<std::size_t> ProfileDocument::find_entry(std::string_view section,
                                                       std::string_view key) const {
    bool in_section = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = section_name(lines_[i].text)) {
            in_section = same_name(*name, section);
            continue;
        }
        if (!in_section) continue;
        if (auto entry = entry_of(lines_[i].text); entry && same_name(entry->raw_key, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProfileDocument::find(std::string_view section,
                                                 std::string_view key) const {
    const auto index = find_entry(section, key);
    if (!index) return std::nullopt;
    return clean_value(entry_of(lines_[*index].text)->value);
}

void ProfileDocument::ensure_line_ended(std::size_t index) {
    if (lines_[index].ending.empty()) lines_[index].ending = std::string(kNewLine);
}

void ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    if (const auto index = find_entry(section, key)) {
        Line& line = lines_[*index];
        line.text = std::string(entry_of(line.text)->raw_key) + "=" + std::string(value);
        return;
    }
    const std::string new_entry = std::string(key) + "=" + std::string(value);

    std::optional<std::size_t> header;
    std::size_t last_of_section = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = section_name(lines_[i].text)) {
            if (header) break;
            if (same_name(*name, section)) header = last_of_section = i;
            continue;
        }
        if (header && entry_of(lines_[i].text)) last_of_section = i;
    }
    if (header) {
        ensure_line_ended(last_of_section);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last_of_section + 1),
                      Line{new_entry, std::string(kNewLine)});
        return;
    }
    if (!lines_.empty()) ensure_line_ended(lines_.size() - 1);
    lines_.push_back(Line{"[" + std::string(section) + "]", std::string(kNewLine)});
    lines_.push_back(Line{new_entry, std::string(kNewLine)});
}

std::string ProfileDocument::bytes() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

bool is_writable_value(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool is_writable_section(std::string_view section) {
    return is_writable_value(section);
}

bool is_writable_key(std::string_view key) {
    if (!is_writable_value(key) || key.find('=') != std::string_view::npos) return false;
    // An entry line that starts with "[" may read back as a section line.
    const std::string_view trimmed = trim(key, kBlanks);
    return trimmed.empty() || trimmed.front() != '[';
}

}  // namespace platform
