/*
 * Turns a key, a page and a set of flags into a decision that the window then carries out; no
 * control is touched and no state is kept here. For F2 and F3 the caller asks key_action once for
 * each block number below key_blocks, and an empty action means that the block has nothing to do.
 * The other functions cover turning the page and the F3 release of a polarity test. All of them
 * only read their arguments, except idle_f3_turns_page, which updates the caller's two flags.
 */
#include "app/hot_keys.h"

namespace app::hot_keys {

namespace {

constexpr std::int16_t kSkippingModel = 6;

KeyAction start(KeyCommand command) {
    return {command, false};
}
KeyAction stop(KeyCommand command) {
    return {command, true};
}

// The four panels of the panel page, in the order their keys are tested.
enum PanelBlock { kPolarityBlock, kRctBlock, kDemagBlock, kBurdenBlock, kPanelBlocks };

// Each block answers only when its own panel flag is 1, so the blocks of unselected panels return
// an empty action, as does a block number outside the four.
KeyAction panel_page_action(int block, bool f2, bool f3, const KeyFlags& f) {
    using enum KeyCommand;
    switch (block) {
        case kPolarityBlock:  // the polarity test has no stop key
            if (f2 && f.panel_polarity == 1 && f.polarity_running == 0) return start(Command9);
            break;
        case kRctBlock:
            if (f.panel_rct != 1) break;
            if (f2 && f.rct_running == 0) return start(Command10);
            if (f3 && f.rct_running == 1) return stop(Command14);
            break;
        case kDemagBlock:
            if (f.panel_demag != 1) break;
            if (f2 && f.demag_running == 0) return start(Command15);
            if (f3 && f.demag_running == 1) return stop(Command16);
            break;
        case kBurdenBlock:
            if (f.panel_burden != 1) break;
            // While a start is still pending F2 does nothing, so a second press cannot order the
            // burden test twice.
            if (f2 && f.burden_running == 0 && f.burden_start_pending == 0) {
                return start(Command17);
            }
            // A burden start that waits for its acknowledgement is stopped like the test.
            if (f3 && (f.burden_running == 1 || f.burden_start_pending == 1)) {
                return stop(Command18);
            }
            break;
        default:
            break;
    }
    return {};
}

}  // namespace

// For model 6, page 0 leads to 2 and page 4 to 6. One extra step is enough because the two skipped
// pages are not neighbours. The wrap is tested after the skip: page 7 gives 8, which becomes 0.
int next_page(int page, std::int16_t model) {
    int next = page + 1;
    if (model == kSkippingModel && (next == kExcitationPage || next == kPtPage)) ++next;
    return next >= kPageCount ? 0 : next;
}

// fast_ratio_phase counts as running at any value but 0, while the other flags count only at 1. A
// new test needs its running flag, and its pending flag if it has one, added here, or the keys
// will take the window for idle while it runs.
bool no_test_runs(const KeyFlags& f) {
    return f.fast_ratio_phase == 0 && f.auto_running != 1 && f.ratio_running != 1 &&
           f.rct_running != 1 && f.demag_running != 1 && f.pt_polarity_running != 1 &&
           f.pt_ratio_running != 1 && f.pt_excitation_running != 1 && f.excitation_running != 1 &&
           f.burden_running != 1 && f.excitation_start_pending != 1 &&
           f.burden_start_pending != 1 && f.auto_start_pending != 1 && f.pt_start_pending != 1;
}

bool f3_releases_polarity(int key, const KeyFlags& f) {
    // Inside the automatic sequence and the PT polarity-ratio test (whose ratio stage follows
    // its polarity pulse) F3 is the stop of the whole test.
    return key == kKeyF3 && f.polarity_running == 1 && f.auto_running != 1 &&
           f.pt_polarity_running != 1 && f.pt_ratio_running != 1;
}

// Starting with the toggle false and the stop mark 1, the first release only sets the toggle, the
// second clears the mark and keeps the page, the third sets the toggle again and the fourth turns
// the page.
bool idle_f3_turns_page(bool& f3_toggle, std::int16_t& f3_stopped) {
    f3_toggle = !f3_toggle;
    if (f3_toggle) return false;
    if (f3_stopped == 1) {
        f3_stopped = 0;
        return false;
    }
    return true;
}

// kPanelBlocks stands last in its enum and so equals the number of blocks, 4; a new block belongs
// before it.
int key_blocks(int page) {
    return page == kPanelPage ? kPanelBlocks : 1;
}

KeyAction key_action(int page, int block, int key, const KeyFlags& f) {
    using enum KeyCommand;
    const bool f2 = key == kKeyF2;
    const bool f3 = key == kKeyF3;
    // From here on exactly one of f2 and f3 is true, so within a page the start and stop tests
    // cannot both apply.
    if (!f2 && !f3) return {};
    switch (page) {
        case kExcitationPage:
            if (f2 && f.excitation_started == 0) return start(Command4);
            if (f3 && f.excitation_started == 1) return stop(Command5);
            break;
        case kRatioPage:
            if (f2 && f.ratio_running == 0) return start(Command12);
            if (f3 && f.ratio_running == 1) return stop(Command13);
            break;
        case kPanelPage:
            return panel_page_action(block, f2, f3, f);
        case kAutomaticPage:
            // The automatic start is stopped like the sequence from its first pause on, before
            // the sequence runs.
            if (f2 && f.auto_running == 0 && f.auto_start_pending == 0 && f.fast_ratio_phase == 0) {
                return start(Command19);
            }
            // This is the counterpart of the F2 condition: whichever of the three states holds F2
            // back lets F3 stop.
            if (f3 &&
                (f.auto_running == 1 || f.auto_start_pending == 1 || f.fast_ratio_phase != 0)) {
                return stop(Command20);
            }
            break;
        case kPtPage:
            if (f2 && f.panel_pt_ratio == 1 && f.pt_polarity_running == 0 &&
                f.pt_ratio_running == 0 && f.pt_start_pending == 0) {
                return start(Command21);
            }
            if (f2 && f.panel_pt_excitation == 1 && f.pt_excitation_running == 0) {
                return start(Command23);
            }
            // One stop command serves both PT tests, so F3 looks at what runs or waits and not at
            // which panel is selected.
            if (f3 && (f.pt_excitation_running == 1 || f.pt_polarity_running == 1 ||
                       f.pt_ratio_running == 1 || f.pt_start_pending == 1)) {
                return stop(Command24);
            }
            break;
        default:  // the settings, report and evaluation pages have no keys
            break;
    }
    return {};
}

}  // namespace app::hot_keys
