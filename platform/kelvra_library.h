#pragma once
// The board-support library libKelvra.so, bound by name at run time. The library is loaded at
// the first call of any of its functions (from the program folder first, as the program's other
// files, then from the executable's folder) and each function is looked up at its own first
// call. A file is checked before the loader sees it (platform/elf_check.h): a damaged library
// counts as one that cannot be loaded. A library that cannot be loaded raises run-time error 53
// (and says why on the standard error stream), a missing function error 453, at that call;
// nothing is cached from a failed attempt, so a later call tries again.

#include <string>
#include <vector>

#include "platform/output_path.h"

namespace platform {

inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrDllEntryPoint = 453;

class KelvraLibrary : public BoardLibrary {
  public:
    // Tries the candidate files in order; by default default_candidates() at the first call.
    // A name without a "/" goes to the loader's own search without a check.
    KelvraLibrary();
    explicit KelvraLibrary(std::vector<std::string> candidates);
    ~KelvraLibrary() override;
    KelvraLibrary(const KelvraLibrary&) = delete;
    KelvraLibrary& operator=(const KelvraLibrary&) = delete;

    EApiStatus lib_initialize() override;
    EApiStatus gpio_set_direction(std::uint32_t id, std::uint32_t mask,
                                  std::uint32_t direction) override;
    EApiStatus gpio_set_level(std::uint32_t id, std::uint32_t mask, std::uint32_t level) override;
    EApiStatus lib_uninitialize() override;

    bool loaded() const { return handle_ != nullptr; }

    // The program folder's copy (platform/paths.h), then the one beside the executable.
    static std::vector<std::string> default_candidates();

  private:
    void* function(const char* name, void*& cache);
    void load();

    std::vector<std::string> candidates_;  // empty: the default ones
    void* handle_ = nullptr;
    void* initialize_ = nullptr;
    void* set_direction_ = nullptr;
    void* set_level_ = nullptr;
    void* uninitialize_ = nullptr;
};

}  // namespace platform
