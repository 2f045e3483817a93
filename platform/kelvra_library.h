#pragma once
// The board-support library libKelvra.so, bound by name at run time. The library is loaded at
// the first call of any of its functions (from the executable's folder first, then the default
// search path) and each function is looked up at its own first call. A library that cannot be
// loaded raises run-time error 53, a missing function error 453, at that call; nothing is cached
// from a failed attempt, so a later call tries again.

#include <string>
#include <vector>

#include "platform/output_path.h"

namespace platform {

inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrDllEntryPoint = 453;

class KelvraLibrary : public BoardLibrary {
  public:
    // Tries the candidate file names in order; by default the program folder's copy, then the
    // plain name for the default search path.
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

    static std::vector<std::string> default_candidates();

  private:
    void* function(const char* name, void*& cache);

    std::vector<std::string> candidates_;
    void* handle_ = nullptr;
    void* initialize_ = nullptr;
    void* set_direction_ = nullptr;
    void* set_level_ = nullptr;
    void* uninitialize_ = nullptr;
};

}  // namespace platform
