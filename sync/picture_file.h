#pragma once
// The file a picture passes through on its way from the resources to the help window, and
// loading a picture from a file.

#include <filesystem>
#include <string>

#include "forms/picture_box.h"

namespace zsync {

struct PictureTempFile {
    // As the program names it: the program folder without a trailing backslash (a drive root
    // keeps its backslash) followed directly by the name, e.g. "D:\Testerjpg", "E:\jpg". A
    // program folder that lies in no drive is named by its host path.
    std::string name;
    std::filesystem::path host;  // where it lies on this computer
};

// The temporary picture file for `name` (always "jpg"): no separator between the program
// folder and the name, so the file lies beside the program folder, not in it.
PictureTempFile picture_temp_file(const std::string& name);

// The bytes of a picture file, checked to be a JPEG picture with a frame. Error 53 when there
// is no file to read (also a folder of that name), 481 when it holds no such picture.
forms::PictureBytes load_picture(const std::filesystem::path& host);

}  // namespace zsync
