#pragma once
// A fresh, empty folder under the system's temporary folder for one test (a program folder,
// a drive, a report folder); removed with everything in it when the object goes.

#include <filesystem>
#include <string>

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

}  // namespace test_support
