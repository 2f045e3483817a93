#pragma once
// The program's own board-library binding seen through a recorder: every call is passed on and
// recorded with its answer and, when the test looks, what the board showed right after it.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/output_path.h"

namespace test_support {

inline constexpr platform::EApiStatus kStatusError = 0xFFFFF0FF;
inline constexpr platform::EApiStatus kStatusNotInitialised = 0xFFFFFFFF;

// One call into the board library, its answer and what the board showed right after it
// (-1 where nothing was looked at).
struct BoardCall {
    std::string what;  // "init", "direction", "level", "uninit"
    std::uint32_t id = 0, mask = 0, value = 0;
    platform::EApiStatus status = 0;
    int outputs = -1;  // bit n: GPIO pin n is an output
    int levels = -1;   // bit n: level of GPIO pin n
    bool operator==(const BoardCall&) const = default;
};

inline void PrintTo(const BoardCall& call, std::ostream* out) {
    *out << call.what << "(" << std::hex << call.id << "," << call.mask << "," << call.value
         << ")=" << call.status << " outputs " << call.outputs << " levels " << call.levels;
}

// Passes every call on to the real binding and records it; `look` fills in the board's state.
// `before` (when set) is told of each call before it is passed on ("init", "direction",
// "level", "uninit"), where a test lets another holder of the library's lock go.
class RecordingBoard : public platform::BoardLibrary {
  public:
    using Look = std::function<void(BoardCall&)>;
    std::function<void(const std::string& what)> before;
    RecordingBoard(platform::BoardLibrary& real, std::vector<BoardCall>& log, Look look)
        : real_(real), log_(log), look_(std::move(look)) {}

    platform::EApiStatus lib_initialize() override {
        tell_before("init");
        return record({"init"}, real_.lib_initialize());
    }
    platform::EApiStatus gpio_set_direction(std::uint32_t id, std::uint32_t mask,
                                            std::uint32_t direction) override {
        tell_before("direction");
        return record({"direction", id, mask, direction},
                      real_.gpio_set_direction(id, mask, direction));
    }
    platform::EApiStatus gpio_set_level(std::uint32_t id, std::uint32_t mask,
                                        std::uint32_t level) override {
        tell_before("level");
        return record({"level", id, mask, level}, real_.gpio_set_level(id, mask, level));
    }
    platform::EApiStatus lib_uninitialize() override {
        tell_before("uninit");
        return record({"uninit"}, real_.lib_uninitialize());
    }

  private:
    void tell_before(const std::string& what) {
        if (before) before(what);
    }
    platform::EApiStatus record(BoardCall call, platform::EApiStatus status) {
        call.status = status;
        if (look_) look_(call);
        log_.push_back(call);
        return status;
    }

    platform::BoardLibrary& real_;
    std::vector<BoardCall>& log_;
    Look look_;
};

}  // namespace test_support
