#pragma once
// The one harness of every suite that runs the main window: a temporary program folder with
// its drive map, the virtual-clock runtime, the fake output paths (or the program's own board
// library seen through a recorder), the app globals reset, and the main window itself. Helpers
// read what was stored in "Autoflag.ini", the output word levels, the link words sent per port
// with their times, and feed words to a port. See tests/support/README.md.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/config.h"
#include "platform/kelvra_library.h"
#include "platform/runtime.h"
#include "tests/support/fake_output.h"
#include "tests/support/program/board_library_recorder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace test_support {

// The local time the harness's wall clock starts at.
inline constexpr platform::LocalDateTime kStartTime{2024, 5, 6, 9, 3, 7};

// Resets what the program keeps outside its windows (the program folder text, the help state,
// the screen size): on construction and again on destruction.
class AppGlobalsReset {
  public:
    AppGlobalsReset() { reset(); }
    ~AppGlobalsReset() { reset(); }
    AppGlobalsReset(const AppGlobalsReset&) = delete;
    AppGlobalsReset& operator=(const AppGlobalsReset&) = delete;

  private:
    static void reset();
};

class ProgramHarness : public ::testing::Test {
  protected:
    ProgramHarness();
    ~ProgramHarness() override;

    // The drive map of the program folder with `config` in place of the default settings.
    void use_config(const platform::Config& config);

    // A main window on the fake output paths (`board`, `port`); not loaded yet.
    std::unique_ptr<app::Form1> make_form();
    // The main window (held in `form`) on the program's own output providers, its board-library
    // binding (`real_board`) seen through a recorder into `board_calls`; not loaded yet.
    app::Form1& make_form_on_board_library(RecordingBoard::Look look = {});
    // Runs the program's start-up on the fake output paths; the window is held in `form`.
    app::Form1& start();
    // The started program (started now if it is not yet) showing page `tab`.
    app::Form1& page(int tab);
    // Selects `item` in a list box as the operator does (its handlers run), adding it to the
    // list first when the list does not hold it.
    static void choose(forms::ComboBox& box, const std::string& item);
    // The program ends as the operator ends it.
    void shut_down();

    // "Autoflag.ini" in the program folder: whether it exists, a stored text ("" when absent),
    // and storing texts as an earlier run of the program would have.
    std::filesystem::path ini_path() const;
    bool ini_exists() const;
    std::string stored(const std::string& section, const std::string& key) const;
    void store(const std::string& section, const std::string& key, const std::string& value);
    void store_pair(const std::string& value_section, const std::string& key,
                    const std::string& value, const std::string& flag = "1");

    // The output word levels written through either fake path, in order.
    std::vector<std::uint32_t> output_levels() const;

    // The link words written to serial port `com` (with their virtual times), and words that
    // arrive on it now or after `delay` ms.
    std::vector<WrittenWord> words_sent(int com);
    void feed_words(int com, const std::vector<float>& words);
    void feed_words_after(int com, platform::Millis delay, const std::vector<float>& words);

    TempFolder folder;
    TestRuntime rt;

  private:
    ScopedRuntime scoped_;
    AppGlobalsReset globals_;

    std::unique_ptr<platform::KelvraLibrary> second_binding_;

  protected:
    std::vector<OutputCall> output_log;  // calls on `board` and `port`, in order
    FakeBoardLibrary board{output_log};
    FakeParallelPort port{output_log};

    // A binding of its own to the program's board library, to ask it what the window left
    // behind (created at first use).
    platform::KelvraLibrary& second_binding();

    // With make_form_on_board_library: the window's own binding and what passed through it.
    platform::KelvraLibrary* real_board = nullptr;
    std::vector<BoardCall> board_calls;
    std::unique_ptr<RecordingBoard> recorder;

    std::unique_ptr<app::Form1> form;
};

}  // namespace test_support
