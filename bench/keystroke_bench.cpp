// Cost of one keystroke in a stored entry box: each keystroke stores the box's text as a
// settings pair in "Autoflag.ini" (the flag "1", then the value), as the entry handlers do.
// Types a 20-character CT name and a rated current into a settings file that holds every
// stored entry, and prints the time per keystroke.
// Usage: keystroke_bench [folder]   (default: a new folder under the system's temporary folder,
// removed afterwards; give a folder on the disk the program runs from to measure that disk).
// A folder that does not exist, or a text that was not stored, ends it with status 1 and no
// figure.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "settings/settings_file.h"
#include "settings/settings_keys.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 20;
constexpr const char* kName = "LMZJ1-0.5 600/5 0.2S";  // 20 characters
constexpr const char* kNumber = "1500.5";

// A settings file as a program that has run a while keeps it: every pair stored.
void fill(const settings::SettingsFile& file) {
    namespace p = settings::pairs;
    for (const settings::SettingsPair& pair : {p::ct_name,
                                               p::ct_type,
                                               p::ct_serial,
                                               p::ct_temperature,
                                               p::ct_conversion_temperature,
                                               p::ct_ipn,
                                               p::ct_isn,
                                               p::ct_frequency,
                                               p::ct_winding[0],
                                               p::ct_winding[1],
                                               p::ct_winding[2],
                                               p::lower_va_5a,
                                               p::lower_pf_5a,
                                               p::lower_va_1a,
                                               p::lower_pf_1a,
                                               p::pt_name,
                                               p::pt_serial,
                                               p::pt_type,
                                               p::pt_upn,
                                               p::pt_usn,
                                               p::pt_frequency}) {
        file.write_pair(pair, "0");
    }
}

// Stores every prefix of `text` as the box's text; the time of each keystroke in microseconds.
void type(const settings::SettingsFile& file, const settings::SettingsPair& pair,
          const std::string& text, std::vector<double>& micros) {
    for (std::size_t typed = 1; typed <= text.size(); ++typed) {
        const auto start = Clock::now();
        file.write_pair(pair, text.substr(0, typed));
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
}

}  // namespace

int main(int argc, char** argv) {
    fs::path folder;
    bool remove_folder = false;
    if (argc > 1) {
        folder = argv[1];
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            std::fprintf(stderr, "keystroke_bench: %s is not a folder\n", folder.c_str());
            return 1;
        }
    } else {
        std::string pattern = (fs::temp_directory_path() / "keystroke_bench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = pattern;
        remove_folder = true;
    }
    const settings::SettingsFile file(folder / std::string(settings::kSettingsFileName));
    fill(file);

    std::vector<double> micros;
    for (int round = 0; round < kRounds; ++round) {
        type(file, settings::pairs::ct_name, kName, micros);
        type(file, settings::pairs::ct_ipn, kNumber, micros);
    }
    const bool stored =
        file.read(settings::pairs::ct_name.value_section, settings::pairs::ct_name.key) == kName;
    if (remove_folder) fs::remove_all(folder);
    // Writes that failed (a folder without write access, a full disk) cost no time worth
    // printing: no figure then.
    if (!stored) {
        std::fprintf(stderr, "keystroke_bench: the typed text was not stored in %s; no figure\n",
                     folder.c_str());
        return 1;
    }

    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros) sum += m;
    std::printf("keystrokes: %zu (%d rounds of a 20-character name and a 6-digit number)\n",
                micros.size(), kRounds);
    std::printf(
        "per keystroke: mean %.1f us, median %.1f us, 95th percentile %.1f us, max %.1f us\n",
        sum / static_cast<double>(micros.size()), micros[micros.size() / 2],
        micros[micros.size() * 95 / 100], micros.back());
    return 0;
}
