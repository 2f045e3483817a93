#pragma once
// The program keeps Windows-style paths ("D:\CT报告\a.zem"); at the file-system boundary a
// DriveMap turns them into host paths and back.
//
// - A drive letter (either case) maps to its folder from zemtest.conf ("drive.D"), by default
//   <program folder>/drives/D; the rest of the path follows below it, "\" and "/" both
//   separating names. A path without a drive letter (also one starting with "\", or a UNC
//   name) counts from the program folder.
// - Empty names and "." are dropped; ".." goes up one name but never above the drive's folder
//   (as "D:\.." is "D:\"), so no Windows path leads outside the mapped folders.
// - The texts are UTF-8 on both sides; the path ends at a NUL character.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/config.h"

namespace platform {

// ZEMTEST_HOME when it is set and not empty, else the folder of the running executable, else
// the current folder; always absolute.
std::filesystem::path program_folder();

class DriveMap {
  public:
    DriveMap(const std::filesystem::path& program_folder, const Config& config);

    const std::filesystem::path& program_folder() const { return program_folder_; }
    // Folder of a drive letter (either case): a removable disk given that letter (see
    // set_mounted_drives), else the folder from zemtest.conf or the default; any other
    // character gives the program folder.
    const std::filesystem::path& drive_folder(char letter) const;
    // Whether zemtest.conf names a folder for the letter (such a letter is never given to a
    // removable disk).
    bool configured(char letter) const;

    std::filesystem::path host_path(std::string_view windows_path) const;

    // For display: a host path inside a drive's folder as "D:\CT报告\a.zem" (the drive root as
    // "D:\"; with nested folders the deepest wins); inside the program folder (and no drive)
    // as a relative path ("Autoflag.ini", "." for the folder itself); otherwise nullopt.
    std::optional<std::string> windows_path(const std::filesystem::path& host) const;

  private:
    std::filesystem::path program_folder_;
    std::array<std::filesystem::path, 26> drives_;
    std::array<bool, 26> configured_{};
};

// The removable disks' letters and mount points (platform/drives gives them out); they take
// precedence over the map's own folders for those letters. An empty map removes them all.
void set_mounted_drives(const std::map<char, std::filesystem::path>& mounts);

// The program's map: built on first use from program_folder() and its zemtest.conf, unless
// set_drive_map installed another one (start-up, tests).
const DriveMap& drive_map();
void set_drive_map(DriveMap map);

// host_path through drive_map().
std::filesystem::path host_path(std::string_view windows_path);

}  // namespace platform
