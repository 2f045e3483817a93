/*
 * Gives a test the program's window in a surrounding of its own: a private folder behind the drive
 * map, a set start time, and ports whose words the test feeds and reads. A window is made either
 * on the harness's own output providers or on the real board library seen through a recorder. The
 * settings helpers work on the ini file in that same folder, so a test can store values before
 * start() and look at them after shut_down().
 */
#include "tests/support/program/program_harness.h"

#include "app/modules.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/screen.h"
#include "settings/settings_keys.h"
#include "sync/help_state.h"
#include "sync/help_window.h"
#include "tests/support/loaded_library.h"

namespace test_support {

// Puts back state that lives outside any window and would otherwise pass from one test to the
// next.
void AppGlobalsReset::reset() {
    app::app_path.clear();
    zsync::help_state() = {};
    platform::screen() = {};
}

ProgramHarness::ProgramHarness() : scoped_(rt) {
    use_config(platform::Config{});
    rt.set_local_now(kStartTime);
}

// The window goes first, while the rest of the harness still stands, and the help windows after
// it.
ProgramHarness::~ProgramHarness() {
    form.reset();
    zsync::discard_help_windows();
}

void ProgramHarness::use_config(const platform::Config& config) {
    platform::set_drive_map(platform::DriveMap(folder.path(), config));
}

// Made at the first call and kept, so later calls return the same binding.
platform::KelvraLibrary& ProgramHarness::second_binding() {
    if (!second_binding_) {
        // The very file the window's binding loaded, as the loader knows it (the process then
        // shares one copy of the library), else where the program looks for it.
        std::vector<std::string> files = platform::KelvraLibrary::default_candidates();
        for (const std::string& file : files) {
            if (test_support::library_file_loaded(file)) {
                // The name is copied before the list is overwritten, and the loop must end right
                // after, as its iterators no longer hold.
                files = {file};
                break;
            }
        }
        second_binding_ = std::make_unique<platform::KelvraLibrary>(std::move(files));
    }
    return *second_binding_;
}

std::unique_ptr<app::Form1> ProgramHarness::make_form() {
    auto window = std::make_unique<app::Form1>();
    EXPECT_TRUE(window->layout_problems.empty())
        << forms::describe(window->layout_problems, "Form1");
    // The providers are replaced before LoadForm() is called, so loading already meets the
    // harness's own board and port.
    window->output_providers = {&board, &port};
    return window;
}

// Leaves the window unloaded: the caller calls LoadForm() when its recorder and look are in place.
app::Form1& ProgramHarness::make_form_on_board_library(RecordingBoard::Look look) {
    form = std::make_unique<app::Form1>();
    // The recorder passes its calls on to the window's own binding, so that binding must be found
    // before the provider is replaced.
    real_board = dynamic_cast<platform::KelvraLibrary*>(form->output_providers.board);
    if (real_board == nullptr) {
        ADD_FAILURE() << "the window's board provider is not the library binding";
        return *form;
    }
    recorder = std::make_unique<RecordingBoard>(*real_board, board_calls, std::move(look));
    form->output_providers.board = recorder.get();
    return *form;
}

app::Form1& ProgramHarness::start() {
    form = make_form();
    form->LoadForm();
    return *form;
}

// Starts a window when there is none; one made on the board library is used as it stands, loaded
// or not.
app::Form1& ProgramHarness::page(int tab) {
    if (!form) start();
    form->SSTab1.set_Tab(tab);
    return *form;
}

void ProgramHarness::shut_down() {
    ASSERT_TRUE(form);
    form->user_close();
    form.reset();
}

std::filesystem::path ProgramHarness::ini_path() const {
    return folder / std::string(settings::kSettingsFileName);
}

bool ProgramHarness::ini_exists() const {
    return std::filesystem::exists(ini_path());
}

// A missing key reads as "", the same as an empty value; ini_exists() tells whether there is a
// file at all.
std::string ProgramHarness::stored(const std::string& section, const std::string& key) const {
    return platform::GetPrivateProfileString(section, key, "", 4096, ini_path());
}

void ProgramHarness::store(const std::string& section, const std::string& key,
                           const std::string& value) {
    ASSERT_TRUE(platform::WritePrivateProfileString(section, key, value, ini_path()));
}

// The flag has a section of its own: for the section "A" it is the key "flag" in "Aflag", while
// the value stays in "A".
void ProgramHarness::store_pair(const std::string& value_section, const std::string& key,
                                const std::string& value, const std::string& flag) {
    store(value_section + "flag", "flag", flag);
    store(value_section, key, value);
}

// Both ways of output come out as one list in call order. The level is the third value of a
// "level" call and the second of a "port" call: a level with c = 4, then a port with b = 1, gives
// {4, 1}.
std::vector<std::uint32_t> ProgramHarness::output_levels() const {
    std::vector<std::uint32_t> levels;
    for (const OutputCall& call : output_log) {
        if (call.what == "level") levels.push_back(call.c);
        if (call.what == "port") levels.push_back(call.b);
    }
    return levels;
}

std::vector<WrittenWord> ProgramHarness::words_sent(int com) {
    return rt.port(com).written_words();
}

// Takes the first item with this text, so a duplicate further down is not reached.
void ProgramHarness::choose(forms::ComboBox& box, const std::string& item) {
    for (int i = 0; i < box.ListCount(); ++i) {
        if (box.List(i) == item) {
            box.set_ListIndex(i);
            return;
        }
    }
    box.AddItem(item);
    box.set_ListIndex(box.ListCount() - 1);
}

void ProgramHarness::feed_words(int com, const std::vector<float>& words) {
    rt.port(com).arrive_words(words);
}

void ProgramHarness::feed_words_after(int com, platform::Millis delay,
                                      const std::vector<float>& words) {
    rt.port(com).arrive_words_after(delay, words);
}

}  // namespace test_support
