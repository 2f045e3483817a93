#pragma once
// A fresh, empty folder under the system's temporary folder for one test (a program folder,
// a drive, a report folder); removed with everything in it when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class TempFolder {
  public:
    // `label` becomes part of the folder name (the running test's name when empty).
    explicit TempFolder(const std::string& label = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return path_ / relative;
    }

    // Writes a file below the folder (creating its parent folders) and returns its full path.
    std::filesystem::path write_file(const std::filesystem::path& relative,
                                     const std::string& bytes) const;
    // Reads a whole file below the folder; empty when it is missing.
    std::string read_file(const std::filesystem::path& relative) const;

  private:
    std::filesystem::path path_;
};

// A whole file's bytes exactly as they are on disk; empty when the file is missing.
std::string read_bytes(const std::filesystem::path& file);
// Writes `bytes` as the whole file, creating its parent folders; throws when it cannot.
void write_bytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace test_support
