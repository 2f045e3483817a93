#pragma once
// A program folder, the virtual-clock runtime and a main window that keeps the program's own
// board-library binding; every call the window makes into that binding is recorded on the way.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/config.h"
#include "platform/kelvra_library.h"
#include "platform/output_path.h"
#include "platform/paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace board_io_test {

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
class RecordingBoard : public platform::BoardLibrary {
  public:
    using Look = std::function<void(BoardCall&)>;
    RecordingBoard(platform::BoardLibrary& real, std::vector<BoardCall>& log, Look look)
        : real_(real), log_(log), look_(std::move(look)) {}

    platform::EApiStatus lib_initialize() override {
        return record({"init"}, real_.lib_initialize());
    }
    platform::EApiStatus gpio_set_direction(std::uint32_t id, std::uint32_t mask,
                                            std::uint32_t direction) override {
        return record({"direction", id, mask, direction},
                      real_.gpio_set_direction(id, mask, direction));
    }
    platform::EApiStatus gpio_set_level(std::uint32_t id, std::uint32_t mask,
                                        std::uint32_t level) override {
        return record({"level", id, mask, level}, real_.gpio_set_level(id, mask, level));
    }
    platform::EApiStatus lib_uninitialize() override {
        return record({"uninit"}, real_.lib_uninitialize());
    }

  private:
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

class ProgramStart : public ::testing::Test {
  protected:
    ProgramStart() : scoped_(rt) {
        platform::set_drive_map(platform::DriveMap(folder.path(), platform::Config{}));
        rt.set_local_now({2024, 5, 6, 9, 3, 7});
    }

    // The main window with the program's own providers, its board binding seen through a
    // recorder; not loaded yet.
    app::Form1& make_form(RecordingBoard::Look look = {}) {
        form = std::make_unique<app::Form1>();
        real_board = dynamic_cast<platform::KelvraLibrary*>(form->output_providers.board);
        if (real_board == nullptr) {
            ADD_FAILURE() << "the window's board provider is not the library binding";
            return *form;
        }
        recorder = std::make_unique<RecordingBoard>(*real_board, board_calls, std::move(look));
        form->output_providers.board = recorder.get();
        return *form;
    }

    test_support::TempFolder folder;
    test_support::TestRuntime rt;

  private:
    test_support::ScopedRuntime scoped_;

  protected:
    // A binding of its own to the same library (the file beside this test program, where the
    // window finds it too), to ask it what the window left behind.
    platform::KelvraLibrary second_binding{{ZEM_KELVRA_FILE}};
    platform::KelvraLibrary* real_board = nullptr;
    std::vector<BoardCall> board_calls;
    std::unique_ptr<RecordingBoard> recorder;
    std::unique_ptr<app::Form1> form;
};

}  // namespace board_io_test
