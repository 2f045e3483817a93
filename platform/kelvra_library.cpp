#include "platform/kelvra_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <utility>

#include "platform/diagnostics.h"
#include "platform/elf_check.h"
#include "platform/paths.h"
#include "vb/vb.h"

namespace platform {

namespace {

using NoArgs = EApiStatus (*)();
using ThreeArgs = EApiStatus (*)(std::uint32_t, std::uint32_t, std::uint32_t);

constexpr const char* kLibraryName = "libKelvra.so";

std::string executable_folder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

}  // namespace

KelvraLibrary::KelvraLibrary() = default;

KelvraLibrary::KelvraLibrary(std::vector<std::string> candidates)
    : candidates_(std::move(candidates)) {}

KelvraLibrary::~KelvraLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
}

std::vector<std::string> KelvraLibrary::default_candidates() {
    std::vector<std::string> names;
    const std::string program_copy = (drive_map().program_folder() / kLibraryName).string();
    names.push_back(program_copy);
    const std::string folder = executable_folder();
    if (!folder.empty() && folder + "/" + kLibraryName != program_copy) {
        names.push_back(folder + "/" + kLibraryName);
    }
    return names;
}

void KelvraLibrary::load() {
    const std::vector<std::string> candidates =
        candidates_.empty() ? default_candidates() : candidates_;
    // The first file that is there decides: a damaged copy in the program folder is reported,
    // not passed over for another version elsewhere.
    std::string searched;
    for (const auto& candidate : candidates) {
        const bool by_path = candidate.find('/') != std::string::npos;
        if (by_path && ::access(candidate.c_str(), F_OK) != 0) {
            searched += (searched.empty() ? "" : ", ") + candidate;
            continue;
        }
        std::optional<std::string> problem = by_path ? elf_load_problem(candidate) : std::nullopt;
        if (!problem) {
            handle_ = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_ != nullptr) return;
            const char* error = ::dlerror();
            if (!by_path) {
                searched += (searched.empty() ? "" : ", ") + candidate;
                continue;
            }
            problem = error != nullptr ? error : "the loader refused it";
        }
        tell_maintainer("board library " + candidate + " cannot be loaded: " + *problem);
        vb::raise(kErrFileNotFound);
    }
    tell_maintainer("board library not found (looked for " + searched + ")");
    vb::raise(kErrFileNotFound);
}

void* KelvraLibrary::function(const char* name, void*& cache) {
    if (cache != nullptr) return cache;
    if (handle_ == nullptr) load();
    void* symbol = ::dlsym(handle_, name);
    if (symbol == nullptr) vb::raise(kErrDllEntryPoint);
    cache = symbol;
    return symbol;
}

EApiStatus KelvraLibrary::lib_initialize() {
    return reinterpret_cast<NoArgs>(function("EApiLibInitialize", initialize_))();
}

EApiStatus KelvraLibrary::gpio_set_direction(std::uint32_t id, std::uint32_t mask,
                                             std::uint32_t direction) {
    return reinterpret_cast<ThreeArgs>(function("EApiGPIOSetDirection", set_direction_))(id, mask,
                                                                                         direction);
}

EApiStatus KelvraLibrary::gpio_set_level(std::uint32_t id, std::uint32_t mask,
                                         std::uint32_t level) {
    return reinterpret_cast<ThreeArgs>(function("EApiGPIOSetLevel", set_level_))(id, mask, level);
}

EApiStatus KelvraLibrary::lib_uninitialize() {
    return reinterpret_cast<NoArgs>(function("EApiLibUnInitialize", uninitialize_))();
}

}  // namespace platform
