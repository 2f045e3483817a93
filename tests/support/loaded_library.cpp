#include "tests/support/loaded_library.h"

#include <dlfcn.h>

namespace test_support {

bool library_file_loaded(const std::string& path) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    ::dlclose(handle);  // gives back the reference this look took
    return true;
}

}  // namespace test_support
