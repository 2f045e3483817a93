#pragma once
// The hot keys of the main window, as pure rules: which page comes next, whether a test runs,
// what an idle F3 release does with its two flags, and which start or stop command a key
// release calls on a page (app/form1_hot_keys.cpp carries them out).

#include <cstdint>

#include "link/running_flags.h"

namespace app::hot_keys {

inline constexpr int kKeyTab = 9;
inline constexpr int kKeyF2 = 113;
inline constexpr int kKeyF3 = 114;

// Pages of SSTab1.
inline constexpr int kPageCount = 8;
inline constexpr int kExcitationPage = 1;
inline constexpr int kRatioPage = 2;
inline constexpr int kPanelPage = 3;  // winding resistance, polarity, demagnetisation, burden
inline constexpr int kAutomaticPage = 4;
inline constexpr int kPtPage = 5;

// The page after `page`: the next one, back to 0 after the last; model 6 has neither the
// excitation page nor the PT page, so they are passed over.
int next_page(int page, std::int16_t model);

// What the keys look at: the window's running and pending flags (the struct the stop orders
// read too) and its panel selection.
struct KeyFlags : zlink::RunningFlags {
    std::int16_t panel_polarity = 0;
    std::int16_t panel_rct = 0;
    std::int16_t panel_demag = 0;
    std::int16_t panel_burden = 0;
    std::int16_t panel_pt_ratio = 0;
    std::int16_t panel_pt_excitation = 0;
};

// No test runs, as the keys see it. A start that waits for its acknowledgement counts as its
// test (F3 stops it); the polarity test does not: F3 turns the page during a polarity test.
bool no_test_runs(const KeyFlags& f);

// F3 releases a manual polarity test the current board has not answered (the test has no stop
// button and locks no page): before anything else the key does.
bool f3_releases_polarity(int key, const KeyFlags& f);

// An idle F3 release: inverts the toggle; every second release acts, and an acting one first
// clears the mark of a stop by F3 (keeping the page of the stopped test) before it turns the
// page. True when the page is to turn.
bool idle_f3_turns_page(bool& f3_toggle, std::int16_t& f3_stopped);

// The start and stop commands the keys call.
enum class KeyCommand {
    None,
    Command4,   // excitation start
    Command5,   // excitation stop
    Command9,   // CT polarity start
    Command10,  // winding resistance start
    Command12,  // ratio start
    Command13,  // ratio stop
    Command14,  // winding resistance stop
    Command15,  // demagnetisation start
    Command16,  // demagnetisation stop
    Command17,  // burden start
    Command18,  // burden stop
    Command19,  // automatic test (or fast ratio) start
    Command20,  // automatic test and fast ratio stop
    Command21,  // PT polarity-ratio start
    Command23,  // PT excitation start
    Command24,  // stop of every PT test
};

struct KeyAction {
    KeyCommand command = KeyCommand::None;
    bool stop = false;  // a stop: marks the page to be kept by the next acting idle F3
};

// How many panel blocks a page's keys test one after the other: the four CT panels of the
// panel page, one block on every other page.
int key_blocks(int page);

// What `key` does in block `block` of `page` with these flags (None: nothing).
KeyAction key_action(int page, int block, int key, const KeyFlags& f);

}  // namespace app::hot_keys
