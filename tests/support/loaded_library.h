#pragma once
// Which file a shared library was loaded from, as the loader itself knows it.

#include <string>

namespace test_support {

// Whether the file at `path` is loaded into this process as a shared library, under whatever
// name it was opened (the loader compares the file itself). Loads nothing.
bool library_file_loaded(const std::string& path);

}  // namespace test_support
