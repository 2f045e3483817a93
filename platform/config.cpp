/*
 * Reads settings text into a Config, one "key = value" per line. Lines that cannot be used are
 * skipped and the rest still count, so a bad line costs only its own setting. A file that cannot
 * be read gives the defaults with the reason in `problem`. The lookups rely on the key forms that
 * parsing stores: the port number and the upper-case drive letter.
 */
#include "platform/config.h"

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/trim.h"

namespace platform {
namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
}

// "com7" -> 7; 0 when the key is not a COM port of 1 to 255.
int com_port_of(std::string_view key) {
    // Four to six characters leave one to three digits after "com", which also keeps the sum
    // small. "com007" gives 7; "com0" and "com256" give 0.
    if (key.size() < 4 || key.size() > 6 || key.substr(0, 3) != "com") return 0;
    int port = 0;
    for (char c : key.substr(3)) {
        if (c < '0' || c > '9') return 0;
        port = port * 10 + (c - '0');
    }
    return (port >= 1 && port <= 255) ? port : 0;
}

// Keys match in either case, and a later line for the same key replaces an earlier one. An empty
// value is ignored for ports, drives and parport, but is stored for keyboard and poweroff.
void apply(Config& config, std::string_view raw_key, std::string_view value) {
    const std::string key = lower_ascii(raw_key);
    if (const int port = com_port_of(key)) {
        if (!value.empty()) config.com_devices[port] = std::string(value);
    } else if (key.size() == 7 && key.substr(0, 6) == "drive." && key[6] >= 'a' && key[6] <= 'z') {
        if (!value.empty()) config.drive_folders[upper(key[6])] = std::string(value);
    } else if (key == "keyboard") {
        config.keyboard = std::string(value);
    } else if (key == "spreadsheet") {
        const std::string answer = lower_ascii(value);
        // Any answer but yes or no leaves the setting as it was.
        if (answer == "yes") config.spreadsheet = true;
        if (answer == "no") config.spreadsheet = false;
    } else if (key == "poweroff") {
        config.poweroff = std::string(value);
    } else if (key == "parport") {
        if (!value.empty()) config.parport = std::string(value);
    }
}

}  // namespace

std::optional<std::string> Config::com_device(int port) const {
    const auto it = com_devices.find(port);
    if (it == com_devices.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> Config::drive_folder(char letter) const {
    // Folded as in apply(), so 'd' and 'D' find the same folder.
    const auto it = drive_folders.find(upper(letter));
    if (it == drive_folders.end()) return std::nullopt;
    return it->second;
}

Config parse_config(std::string_view text) {
    Config config;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        // The last line may lack its newline; pos then passes the end of the text and the loop
        // stops.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        // A NUL inside a value would cut it short in any C call that takes it as a string.
        if (line.find('\0') != std::string_view::npos) continue;
        // Only the first '=' divides the line, so "drive.d = /a=b" keeps "/a=b" as its value.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        apply(config, trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
    }
    return config;
}

Config load_config(const std::filesystem::path& file) {
    try {
        FileRead read = read_regular_file(file, kMaxConfigSize);
        if (read.outcome == FileRead::Outcome::Read) return parse_config(read.bytes);
        Config config;
        config.problem =
            file.string() +
            (read.outcome == FileRead::Outcome::Missing ? " is missing"
                                                        : " cannot be read: " + read.problem) +
            "; the defaults apply";
        return config;
    } catch (...) {
        // An exception while reading or parsing ends here: the caller gets plain defaults, with no
        // reason added.
        return Config{};
    }
}

Config program_config() {
    return load_config(drive_map().program_folder() / kConfigFileName);
}

}  // namespace platform
