#pragma once
// The main window started against the in-process simulated test set on the virtual clock, with
// helpers that make a board say something and read back what the program did in reply.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/link_codes.h"
#include "sim/boards/test_set.h"
#include "tests/support/board_link.h"
#include "tests/support/program/program_harness.h"
#include "vb/error.h"

namespace test_support {

inline bool operator==(const WrittenWord& a, const WrittenWord& b) {
    return a.time == b.time && a.value == b.value;
}
inline std::ostream& operator<<(std::ostream& out, const WrittenWord& w) {
    return out << "{" << w.time << ", " << w.value << "}";
}

}  // namespace test_support

namespace link_test {

class BoardWordsTest : public test_support::ProgramHarness {
  protected:
    // The port selector of comsend that addresses `board`.
    static constexpr std::uint8_t port_of(zlink::Board board) {
        return board == zlink::Board::Wave   ? zlink::PORT_WAVE
               : board == zlink::Board::Volt ? zlink::PORT_VOLT
                                             : zlink::PORT_CUR;
    }

    // Start-up against a set of this configuration; the identity reply (if any) is handled.
    app::Form1& start_on(sim::TestSetConfig config = {}) {
        board_link.reset();
        form.reset();
        set = std::make_unique<sim::TestSet>(config);
        board_link = std::make_unique<test_support::BoardLink>(rt, *set);
        app::Form1& f = start();
        rt.advance(100);
        return f;
    }

    // The board `speaker` sends `words` back to back, `delay` ms after the program's next word to
    // it (the test has the program send one the simulated board ignores); what the program wrote or
    // showed before is set aside, so the reads below see only its answer. Returns the time the
    // words arrive.
    platform::Millis board_says(zlink::Board speaker, std::vector<float> words,
                                platform::Millis delay = 10) {
        sim::FaultScript script;
        sim::ScriptedAlarm say;
        say.code = words.front();
        say.then.assign(words.begin() + 1, words.end());
        say.delay_ms = delay;
        script.alarms.push_back(say);
        set->board(speaker).set_faults(script);
        const float poke = speaker == zlink::Board::Wave   ? zlink::WAVE_TEST_BEGIN
                           : speaker == zlink::Board::Volt ? zlink::VOLT_START_POLARITY
                                                           : zlink::CUR_RELAY_A;
        form->comsend(port_of(speaker), poke);
        forget_what_was_done();
        const platform::Millis at = rt.now_ms() + delay;
        rt.advance(delay);
        return at;
    }
    platform::Millis wave_says(std::vector<float> words, platform::Millis delay = 10) {
        return board_says(zlink::Board::Wave, std::move(words), delay);
    }
    platform::Millis cur_says(std::vector<float> words, platform::Millis delay = 10) {
        return board_says(zlink::Board::Cur, std::move(words), delay);
    }

    // Every word the program writes to `refusing` from now on fails with run-time error 8018,
    // as on a line that refuses it.
    void fail_writes_to(zlink::Board refusing) {
        board_link->on_program_word = [refusing](zlink::Board to, float, platform::Millis) {
            if (to == refusing) throw vb::RuntimeError(8018);
        };
    }
    void forget_what_was_done() {
        for (int com : {2, 3, 4}) rt.port(com).clear_written();
        boxes_seen = rt.message_boxes().size();
        levels_seen = output_levels().size();
    }
    // Boxes shown and output levels written since the last forget_what_was_done().
    std::vector<test_support::MessageBoxRecord> new_boxes() const {
        return {rt.message_boxes().begin() + static_cast<std::ptrdiff_t>(boxes_seen),
                rt.message_boxes().end()};
    }
    std::vector<std::string> new_box_texts() const {
        std::vector<std::string> texts;
        for (const auto& box : new_boxes()) texts.push_back(box.text);
        return texts;
    }
    std::vector<std::uint32_t> new_levels() const {
        const std::vector<std::uint32_t> all = output_levels();
        return {all.begin() + static_cast<std::ptrdiff_t>(levels_seen), all.end()};
    }

    std::unique_ptr<sim::TestSet> set;
    std::unique_ptr<test_support::BoardLink> board_link;
    std::size_t boxes_seen = 0;
    std::size_t levels_seen = 0;

    void TearDown() override {
        form.reset();
        board_link.reset();
    }
};

}  // namespace link_test
