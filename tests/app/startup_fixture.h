/*
 * Gives start-up tests a main window whose output calls are recorded instead of reaching hardware.
 * Both fakes append to the one output_log, so it keeps the order of calls across them, and
 * output_levels() reduces it to the words written.
 */
#pragma once
// A program folder, the virtual-clock runtime, recording output providers and the main window.

#include <gtest/gtest.h>

#include <memory>

#include "app/form1.h"
#include "platform/config.h"
#include "platform/paths.h"
#include "tests/app/fake_output.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace app_test {

inline constexpr platform::LocalDateTime kStartTime{2024, 5, 6, 9, 3, 7};

class StartupTest : public ::testing::Test {
  protected:
    StartupTest() : scoped(rt) {
        use_config(platform::Config{});
        rt.set_local_now(kStartTime);
    }

    void use_config(const platform::Config& config) {
        platform::set_drive_map(platform::DriveMap(folder.path(), config));
    }

    // A main window wired to the recording providers; not loaded yet.
    std::unique_ptr<app::Form1> make_form() {
        auto made = std::make_unique<app::Form1>();
        made->output_providers = {&board, &port};
        return made;
    }

    app::Form1& start() {
        // The new window is built before the assignment destroys an earlier one; reset form first
        // where the two must not overlap.
        form = make_form();
        form->LoadForm();
        return *form;
    }

    std::vector<std::uint32_t> output_levels() const {
        std::vector<std::uint32_t> levels;
        for (const auto& call : output_log) {
            // The word's position depends on the path: {"level", bank, 0xFF, 0xFB} holds it in c,
            // {"port", 0x378, 0xFB, 1} in b.
            if (call.what == "level" || call.what == "port")
                levels.push_back(call.what == "level" ? call.c : call.b);
        }
        return levels;
    }

    test_support::TempFolder folder;
    test_support::TestRuntime rt;
    test_support::ScopedRuntime scoped;
    std::vector<OutputCall> output_log;
    FakeBoardLibrary board{output_log};
    FakeParallelPort port{output_log};
    // Declared last so that it is destroyed first, while the fakes it points to and the runtime
    // still exist.
    std::unique_ptr<app::Form1> form;
};

}  // namespace app_test
