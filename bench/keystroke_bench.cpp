// Cost of one keystroke in a stored entry box: each keystroke stores the box's text as a
// settings pair in "Autoflag.ini" (the flag "1", then the value), as the entry handlers do.
// Types a 20-character CT name and a rated current into a settings file that holds every
// stored entry, and prints the time per keystroke. Beside each keystroke, the anchor: the bare
// write of the same file's bytes to a new file, its flush to the disk (fdatasync, as the
// program's write does) and its rename over the last one, in the same folder: what the disk
// costs without the reading, parsing and encoding of the settings file.
// Usage: keystroke_bench [folder]   (default: a new folder under the system's temporary folder,
// removed afterwards; give a folder on the disk the program runs from to measure that disk).
// A folder that does not exist, or a text that was not stored, ends it with status 1 and no
// figure.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "bench/stored_settings.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 20;
constexpr const char* kName = "LMZJ1-0.5 600/5 0.2S";  // 20 characters
constexpr const char* kNumber = "1500.5";

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The anchor: `bytes` written to a new file beside `file`, flushed to the disk and renamed over
// `file`; false when a step failed.
bool write_flush_rename(const fs::path& file, const std::string& bytes) {
    const fs::path temp = file.string() + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && written && ::rename(temp.c_str(), file.c_str()) == 0;
}

double micros_since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Stores every prefix of `text` as the box's text; the time of each keystroke in microseconds,
// and of the anchor's write of the file that keystroke left.
bool type(const settings::SettingsFile& file, const fs::path& bare,
          const settings::SettingsPair& pair, const std::string& text, std::vector<double>& micros,
          std::vector<double>& bare_micros) {
    for (std::size_t typed = 1; typed <= text.size(); ++typed) {
        auto start = Clock::now();
        file.write_pair(pair, text.substr(0, typed));
        micros.push_back(micros_since(start));
        const std::string bytes = bytes_of(file.path());
        start = Clock::now();
        if (!write_flush_rename(bare, bytes)) return false;
        bare_micros.push_back(micros_since(start));
    }
    return true;
}

struct Figures {
    double mean, median, p95, max;
};

Figures figures_of(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros) sum += m;
    return {sum / static_cast<double>(micros.size()), micros[micros.size() / 2],
            micros[micros.size() * 95 / 100], micros.back()};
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
    bench::store_every_entry(file);
    const fs::path bare = folder / "bare.ini";

    std::vector<double> micros, bare_micros;
    bool anchored = true;
    for (int round = 0; round < kRounds && anchored; ++round) {
        anchored = type(file, bare, settings::pairs::ct_name, kName, micros, bare_micros) &&
                   type(file, bare, settings::pairs::ct_ipn, kNumber, micros, bare_micros);
    }
    const bool stored =
        file.read(settings::pairs::ct_name.value_section, settings::pairs::ct_name.key) == kName;
    const std::uintmax_t file_bytes = fs::file_size(file.path());
    if (remove_folder) fs::remove_all(folder);
    // Writes that failed (a folder without write access, a full disk) cost no time worth
    // printing: no figure then.
    if (!stored || !anchored) {
        std::fprintf(stderr, "keystroke_bench: the typed text was not stored in %s; no figure\n",
                     folder.c_str());
        return 1;
    }

    std::printf(
        "keystrokes: %zu (%d rounds of a 20-character name and a 6-digit number), "
        "settings file of %ju bytes\n",
        micros.size(), kRounds, file_bytes);
    const Figures k = figures_of(micros);
    const Figures b = figures_of(bare_micros);
    std::printf(
        "per keystroke:            mean %7.1f us, median %7.1f us, 95th percentile %7.1f us, "
        "max %7.1f us\n",
        k.mean, k.median, k.p95, k.max);
    std::printf(
        "bare write, flush, rename: mean %7.1f us, median %7.1f us, 95th percentile %7.1f us, "
        "max %7.1f us\n",
        b.mean, b.median, b.p95, b.max);
    std::printf("keystroke over the bare write: %.2f x (medians)\n", k.median / b.median);
    return 0;
}
