#include "sync/show_jpg_resource.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "sync/help_window.h"
#include "sync/picture_errors.h"
#include "sync/picture_file.h"
#include "sync/picture_resources.h"
#include "vb/vb.h"

namespace zsync {

namespace {

// The temporary picture file of one call: removed when the call leaves, however it leaves.
class TempPictureFile {
  public:
    explicit TempPictureFile(std::filesystem::path host) : host_(std::move(host)) {}
    ~TempPictureFile() {
        std::error_code ignored;
        if (written_) std::filesystem::remove(host_, ignored);
    }
    TempPictureFile(const TempPictureFile&) = delete;
    TempPictureFile& operator=(const TempPictureFile&) = delete;

    void write(std::span<const std::uint8_t> bytes) {
        std::ofstream out(host_, std::ios::binary | std::ios::trunc);
        if (!out) vb::raise(err::kPathFileAccessError);
        written_ = true;  // from here on the file is ours to remove
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) vb::raise(err::kPathFileAccessError);
    }

    // Removes the file now and reports when it cannot be removed.
    void remove() {
        std::error_code error;
        std::filesystem::remove(host_, error);
        if (error) vb::raise(err::kPathFileAccessError);
        written_ = false;
    }

    const std::filesystem::path& host() const { return host_; }

  private:
    std::filesystem::path host_;
    bool written_ = false;
};

}  // namespace

void show_jpg_resource(const std::string& name, const std::int32_t& id) {
    const auto bytes = find_resource("jpg", id);
    if (!bytes) vb::raise(err::kResourceNotFound);
    const PictureTempFile file = picture_temp_file(name);
    TempPictureFile temp(file.host);
    temp.write(*bytes);
    forms::PictureBytes picture = load_picture(temp.host());
    load_help_window().Picture1.set_PictureData(file.name, std::move(picture));
    temp.remove();
}

}  // namespace zsync
