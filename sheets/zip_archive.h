#pragma once
// Read access to the entries of a zip file (an .xlsx package).

#include <string>
#include <string_view>

struct zip;

namespace sheets {

class ZipArchive {
  public:
    // A sheets::Error when the file is missing or is no zip file.
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(std::string_view name) const;
    // The entry's bytes; a sheets::Error when it is missing, damaged or implausibly large.
    std::string read(std::string_view name) const;

  private:
    zip* archive_ = nullptr;
    std::string path_;
};

}  // namespace sheets
