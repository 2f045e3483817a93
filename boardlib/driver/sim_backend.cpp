#include "boardlib/driver/sim_backend.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace boardlib::driver {

namespace {

// The folder of the object that holds this code (the library, or a program linking it).
std::string own_folder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&open_simulated_device), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    const std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

SimOpenFunction simulator_entry() {
    // Loaded once and kept: the simulated controller outlives each open of the device, as a
    // real controller does.
    static std::once_flag once;
    static SimOpenFunction entry = nullptr;
    std::call_once(once, [] {
        // The plain name finds an already loaded simulator (a test program links it) or one on
        // the library's run path; the library's own folder comes next.
        void* handle = ::dlopen(SIM_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const std::string folder = own_folder();
            if (!folder.empty()) {
                handle = ::dlopen((folder + "/" + SIM_LIBRARY_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);
            }
        }
        if (handle == nullptr) return;
        entry = reinterpret_cast<SimOpenFunction>(::dlsym(handle, SIM_OPEN_SYMBOL));
    });
    return entry;
}

}  // namespace

std::unique_ptr<DriverDevice> open_simulated_device(const std::string& configuration) {
    const SimOpenFunction entry = simulator_entry();
    if (entry == nullptr) return nullptr;
    return std::unique_ptr<DriverDevice>(entry(configuration.c_str()));
}

}  // namespace boardlib::driver
