#pragma once
// Reads a report's INI text back into its sections and keys, in file order, for the tests.

#include <string>
#include <utility>
#include <vector>

#include "platform/text_encoding.h"

namespace reports_test {

struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;  // key as written, value

    const std::string* find(const std::string& key) const {
        for (const auto& [k, v] : keys) {
            if (k == key) return &v;
        }
        return nullptr;
    }
    std::string at(const std::string& key) const {
        const std::string* v = find(key);
        return v ? *v : "<missing " + key + ">";
    }
};

// Every line must end in CR LF; a line that is neither a section nor key=value is kept as a
// key with the value "<no =>".
inline std::vector<Section> read_sections(const std::string& gbk_text) {
    std::vector<Section> sections;
    const std::string text = platform::gbk_to_utf8(gbk_text);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 2;
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        if (sections.empty()) sections.push_back({"<before any section>", {}});
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            sections.back().keys.emplace_back(line, "<no =>");
        } else {
            sections.back().keys.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return sections;
}

// The stored CT file back as INI text (the line shift undone).
inline std::string unshifted(const std::string& file) {
    std::string text = file.substr(2, file.size() - 3);
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++line;
            ++i;
            continue;
        }
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - line % 9);
    }
    return text;
}

inline const Section& section(const std::vector<Section>& sections, const std::string& name) {
    for (const Section& s : sections) {
        if (s.name == name) return s;
    }
    static const Section missing{"<missing>", {}};
    return missing;
}

}  // namespace reports_test
