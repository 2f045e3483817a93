#pragma once
// The installation's settings for the platform layers: "zemtest.conf" in the program folder.
//
//   # comment                  (a line whose first non-blank character is "#")
//   COM2 = /dev/ttyS1          serial device of a COM port the program opens (COM1 to COM255)
//   drive.D = /srv/zem/d       host folder of drive D: (any letter, either case; a relative
//                              folder counts from the program folder)
//   keyboard = onboard         command of the on-screen keyboard (see below)
//   spreadsheet = yes          "yes" or "no": whether workbooks are built and can be viewed
//   parport = /dev/parport0    parallel-port device of the output word
//   poweroff = systemctl poweroff   command that shuts the computer down ("" or absent: none)
//
// Keys match without regard to letter case; blanks around keys and values are dropped; the
// last line of a key counts. Lines that do not fit (no "=", unknown key, bad value, NUL bytes)
// are ignored, so a damaged or missing file leaves the defaults in place. Only a regular file
// of at most kMaxConfigSize bytes is read (a FIFO or a link to a device gives the defaults).
//
// Without a "keyboard" line the on-screen keyboard is Debian's "onboard"; "keyboard =" with
// nothing after it means no keyboard.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kConfigFileName = "zemtest.conf";
inline constexpr std::uintmax_t kMaxConfigSize = 1u << 20;
inline constexpr const char* kDefaultKeyboard = "onboard";

struct Config {
    std::map<int, std::string> com_devices;     // COM port number -> device path
    std::map<char, std::string> drive_folders;  // upper-case drive letter -> folder as written
    std::string keyboard = kDefaultKeyboard;
    bool spreadsheet = true;
    std::string parport = "/dev/parport0";
    std::string poweroff;
    // Why the file gave the defaults (missing, not a regular file, too large); empty when read.
    std::string problem;

    std::optional<std::string> com_device(int port) const;
    std::optional<std::string> drive_folder(char letter) const;  // letter in either case
};

Config parse_config(std::string_view text);

// Reads the file; a missing or unreadable file gives the defaults (and says why in `problem`).
// Never throws.
Config load_config(const std::filesystem::path& file);

// The zemtest.conf of the program folder (the drive map's), read now.
Config program_config();

}  // namespace platform
