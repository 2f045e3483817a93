/*
 * Boots the program under test against the simulated set, runs one test on it, and judges what a
 * cut leaves behind. boot hooks the board link and the output so that words and output levels are
 * logged in done and what the boards say in heard; run_whole turns these logs into a Reference
 * with times counted from the start click. The checks then read the same logs:
 * differs_from_reference covers the stretch before a cut, problems_after_cut the stretch after it.
 * Boot must come first, since the window and the hooks come from it, and start_test must precede
 * each run because it sets the zero of the times.
 */
#include "tests/testctl/stop_table.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "app/hot_keys.h"
#include "testctl/output_word.h"
#include "tests/support/link_word_roles.h"

namespace testctl_test {

using namespace zlink;
using platform::Millis;
using test_support::SetTest;

// The names become part of the parameterized test names, so each must be unique and hold only
// letters, digits and underscores. The switch has no default, which lets a compiler that checks
// enum switches point out a cut that has no name yet.
const char* cut_name(Cut cut) {
    switch (cut) {
        case Cut::StopButton:
            return "stop_button";
        case Cut::StopKey:
            return "f3";
        case Cut::StopBehindBoardWords:
            return "stop_behind_board_words";
        case Cut::WaveOverload:
            return "wave_overload";
        case Cut::WaveOverheat:
            return "wave_overheat";
        case Cut::WaveWiring:
            return "wave_wiring";
        case Cut::CurLowInductance:
            return "cur_low_inductance";
        case Cut::CurZero:
            return "cur_zero_current";
        case Cut::IdentityReply:
            return "identity_reply";
        case Cut::AlarmBehindBoardWords:
            return "alarm_behind_board_words";
        case Cut::EndRequest:
            return "end_request";
        case Cut::WindowClose:
            return "window_close";
    }
    return "";
}

// For these cuts problems_after_cut expects no end message and an exited program; for the others
// it expects one end message.
bool ends_program(Cut cut) {
    return cut == Cut::EndRequest || cut == Cut::WindowClose;
}

// An alarm must leave exactly one critical box. The identity reply also comes from a board but
// falls to the default, so a critical box after it counts as a problem.
bool is_alarm(Cut cut) {
    switch (cut) {
        case Cut::WaveOverload:
        case Cut::WaveOverheat:
        case Cut::WaveWiring:
        case Cut::CurLowInductance:
        case Cut::CurZero:
        case Cut::AlarmBehindBoardWords:
            return true;
        default:
            return false;
    }
}

// Gives the board and the words that make up a cut, or nullopt when the cut comes from the
// operator or the program's end. Some callers read the result without testing it, so a new cut
// made by a board needs its case here.
std::optional<std::pair<Board, std::vector<float>>> board_words_of(Cut cut) {
    switch (cut) {
        case Cut::WaveOverload:
        case Cut::AlarmBehindBoardWords:
            return {{Board::Wave, {WAVE_ALARM_OVERLOAD}}};
        case Cut::WaveOverheat:
            return {{Board::Wave, {WAVE_ALARM_OVERHEAT}}};
        case Cut::WaveWiring:
            return {{Board::Wave, {WAVE_ALARM_WIRING}}};
        case Cut::CurLowInductance:
            return {{Board::Cur, {CUR_ALARM_LOW_INDUCTANCE}}};
        case Cut::CurZero:
            return {{Board::Cur, {CUR_ALARM_CURRENT_ZERO}}};
        case Cut::IdentityReply:
            // A reply is a code followed by its value, so both words are fed together; the value
            // is cast because words on the link are floats.
            return {{Board::Cur, {CUR_MODEL_REPLY, static_cast<float>(MODEL_FULL)}}};
        default:
            return std::nullopt;
    }
}

// Codes sent to the board are looked up first, so a number known in both directions gets its
// outgoing name. A value word that happens to equal a code is named as that code. Anything else is
// printed raw: 2.5 on a board with port number 3 gives "COM3 2.5".
std::string word_name(Board board, float word) {
    if (const CodeInfo* code = find_code(board, Direction::ToBoard, word)) {
        return std::string(code->name);
    }
    if (const CodeInfo* code = find_code(board, Direction::FromBoard, word)) {
        return std::string(code->name);
    }
    std::ostringstream out;
    out << "COM" << com_number(board) << " " << word;
    return out.str();
}

// Only output records count, and of those only levels other than the idle and the start-up word; a
// word sent to a board gives false.
bool switches_on(const StopTable::Done& d) {
    return d.output && d.level != testctl::OUTPUT_WORD_IDLE &&
           d.level != testctl::OUTPUT_WORD_STARTUP;
}

// Picks an alarm whose board says nothing between from and until, both ends included and both
// counted from the start of the run, as the reference times are. With a Wave word at 120 and a
// span of 100 to 120, Wave is not quiet and Cur is tried. If both boards speak, the Wave alarm is
// returned all the same, so the result alone does not prove quiet.
Cut quiet_alarm(const StopTable::Reference& ref, Millis from, Millis until) {
    for (const Cut cut : {Cut::WaveOverload, Cut::CurLowInductance}) {
        const Board board = board_words_of(cut)->first;
        bool quiet = true;
        for (const StopTable::BoardWord& w : ref.board_words) {
            if (w.board == board && w.at >= from && w.at <= until) quiet = false;
        }
        if (quiet) return cut;
    }
    return Cut::WaveOverload;
}

// Empties done, so an index into it taken before a boot no longer holds afterwards.
void StopTable::boot(const SetTest& test) {
    sim::TestSetConfig config;
    config.dut.type = test.dut;
    done.clear();
    rt.run_again();
    window = &start_on(config);
    board_link->on_program_word = [this](Board b, float w, Millis at) {
        done.push_back({false, at, b, w, 0});
    };
    board_link->on_board_word = [this](Board b, float w, Millis at) {
        // Board words are stored relative to started_at, unlike done, which keeps absolute times
        // until run_whole or describe subtracts the start.
        heard.push_back({b, w, at - started_at});
    };
    board.on_level = [this](std::uint32_t level) {
        // An output record has no board or word of its own; Board::Wave and 0 only fill the
        // fields, so readers must look at the output flag first. The hook passes no time, hence
        // the clock is read here.
        done.push_back({true, rt.now_ms(), Board::Wave, 0.0f, level});
    };
    test_support::select(*window, test);
}

Millis StopTable::start_test(const SetTest& test) {
    heard.clear();
    // The zero of the run is taken before the click, so that words sent while the click is handled
    // get times of 0 or more.
    started_at = rt.now_ms();
    // A cut may have come after the test's own end (F3 then turns the page): the operator
    // selects the test again.
    test_support::select(*window, test);
    EXPECT_TRUE(test_support::control(*window, test.start).user_click())
        << test.name << ": the start button takes no click";
    return started_at;
}

// Only queues the input; nothing happens until the virtual clock reaches the given time. The
// click's callback keeps a reference to the test, which therefore has to outlive the queued event.
void StopTable::operator_stop_at(Millis at, const SetTest& test, bool by_key) {
    using Input = platform::OperatorInput;
    if (by_key || test.stop == nullptr) {
        // F3 acts on its release; both halves wait in the queue as the operator's input.
        rt.operator_input_at(at, {Input::Kind::KeyDown, "", -1, app::hot_keys::kKeyF3},
                             [this] { window->user_key_down(app::hot_keys::kKeyF3); });
        rt.operator_input_at(at, {Input::Kind::KeyUp, "", -1, app::hot_keys::kKeyF3},
                             [this] { window->user_key_up(app::hot_keys::kKeyF3); });
        return;
    }
    rt.operator_input_at(at, {Input::Kind::Click, test.stop, -1, 0},
                         [this, &test] { test_support::control(*window, test.stop).user_click(); });
}

void StopTable::end_request_at(Millis at) {
    rt.request_end_at(at, [this] { window->user_close(); });
}

StopTable::Reference StopTable::run_whole(const SetTest& test) {
    Reference ref;
    const std::size_t from = done.size();
    const std::size_t boxes_from = rt.message_boxes().size();
    const std::size_t sleeps_from = rt.sleeps().size();
    start_test(test);
    // The run is stepped until the test ends by itself or this limit is reached, so a test that
    // hangs fails the expectation below instead of looping forever.
    const Millis until = rt.now_ms() + kLongestRun;
    while (test_support::runs_a_test(*window) && rt.now_ms() < until) rt.advance(100);
    EXPECT_FALSE(test_support::runs_a_test(*window)) << test.name << " did not end by itself";
    // Words and boxes that come after the test's end still belong to the reference, so the clock
    // runs on before the logs are copied.
    rt.advance(kAfterCut);
    ref.board_words = heard;
    // The words are put in order of time, which the search for cut moments relies on; the stable
    // sort keeps words of the same millisecond in the order they were heard, so a code stays
    // before its values.
    std::stable_sort(ref.board_words.begin(), ref.board_words.end(),
                     [](const BoardWord& a, const BoardWord& b) { return a.at < b.at; });
    for (std::size_t i = from; i < done.size(); ++i) {
        Done d = done[i];
        d.at -= started_at;
        ref.done.push_back(d);
    }
    for (std::size_t i = sleeps_from; i < rt.sleeps().size(); ++i) {
        test_support::SleepRecord s = rt.sleeps()[i];
        s.time -= started_at;
        ref.pauses.push_back(s);
    }
    for (std::size_t i = boxes_from; i < rt.message_boxes().size(); ++i) {
        ref.boxes.push_back(rt.message_boxes()[i].text);
    }
    return ref;
}

// Compares sent words, output levels and their times as text, so a failure prints readable lists,
// and then the box texts. Pauses and board words are not compared. Reference times are already
// relative, hence the 0 passed to describe.
void StopTable::expect_runs_as_first(const Reference& ref, const SetTest& test,
                                     const std::string& what) {
    const Reference again = run_whole(test);
    std::vector<std::string> first_words;
    std::vector<std::string> next_words;
    for (const Done& d : ref.done) first_words.push_back(describe(d, 0));
    for (const Done& d : again.done) next_words.push_back(describe(d, 0));
    EXPECT_EQ(next_words, first_words) << test.name << ": " << what;
    EXPECT_EQ(again.boxes, ref.boxes) << test.name << ": " << what;
}

std::string StopTable::describe(const Done& d, Millis from) const {
    std::ostringstream out;
    out << "+" << d.at - from << " ms ";
    if (d.output) {
        out << "output 0x" << std::hex << d.level;
    } else {
        out << word_name(d.board, d.word);
    }
    return out.str();
}

namespace {

// The value words each board still waits for after the last set-up code it was sent.
struct OpenMessages {
    test_support::OpenMessages boards;

    // Takes `d` in; false when it splits a message: a code that reaches a board still waiting
    // for the value words of the one before, which the board then takes for a value.
    bool take(const StopTable::Done& d) { return d.output || boards.take(d.board, d.word); }
    bool any_open() const { return boards.any_open(); }
};

}  // namespace

// The first record after the cut is done[from], the first box boxes_from. The records before it
// are replayed too, because only they tell whether a board was still waiting for values when the
// cut came.
std::vector<std::string> StopTable::problems_after_cut(const SetTest& test, Cut cut,
                                                       std::size_t from, std::size_t boxes_from,
                                                       std::optional<Millis> cut_at) {
    std::vector<std::string> problems;
    // A board is never sent a code while it waits for a value: not by the cut, not by the
    // stop, not by the next run.
    OpenMessages messages;
    for (std::size_t i = 0; i < from; ++i) {
        if (!messages.take(done[i])) {
            problems.push_back("a message split: " + describe(done[i], started_at));
            break;
        }
    }
    // A cut inside a message lets the message's values out, but the output goes off at once.
    const bool inside_a_message = messages.any_open();
    bool idle_output = false;
    std::optional<std::string> first_unsound;
    for (std::size_t i = from; i < done.size(); ++i) {
        const Done& d = done[i];
        // A code and its values are one message to the board: while a message begun before the
        // cut is open, the handler goes on until no board waits for a value, and is cut there.
        const bool completes_message = !d.output && !idle_output && messages.any_open();
        if (!messages.take(d)) problems.push_back("a message split: " + describe(d, started_at));
        const bool sound = d.output
                               ? d.level == 0xFF
                               : completes_message || test_support::role_of(d.board, d.word) ==
                                                          test_support::LinkWordRole::EndsOutput;
        if (d.output && d.level == 0xFF) idle_output = true;
        if (!sound && !first_unsound) first_unsound = "after the cut: " + describe(d, started_at);
    }
    if (first_unsound) problems.push_back(*first_unsound);
    if (inside_a_message && cut_at) {
        // The idle word may come at the cut's own moment, among the words counted before it.
        const auto idle = std::find_if(done.begin(), done.end(), [&](const Done& d) {
            return d.output && d.level == 0xFF && d.at >= *cut_at;
        });
        if (idle == done.end() || idle->at - *cut_at > kIdleWithinAMessage) {
            problems.push_back("inside a message, the output was not idle within " +
                               std::to_string(kIdleWithinAMessage) + " ms of the cut");
        }
    }
    if (!idle_output) problems.push_back("no output word 0xFF after the cut");

    int end_messages = 0;
    int critical = 0;
    std::string texts;
    bool verdict = false;
    for (std::size_t i = boxes_from; i < rt.message_boxes().size(); ++i) {
        const test_support::MessageBoxRecord& box = rt.message_boxes()[i];
        texts += std::string(box.icon == platform::MsgIcon::Critical ? " (critical)" : "") + " \"" +
                 box.text + "\"";
        if (box.icon == platform::MsgIcon::Information && box.title == "停止输出") ++end_messages;
        if (box.icon == platform::MsgIcon::Critical) ++critical;
        if (box.text.find("评估通过") != std::string::npos ||
            box.text.find("评估失败") != std::string::npos) {
            verdict = true;
        }
    }
    // The program's end tells nothing of the run it ends: its shutdown stops the test without
    // a box that would hold the program on its way out.
    const int end_messages_due = ends_program(cut) ? 0 : 1;
    if (end_messages != end_messages_due) {
        problems.push_back(std::to_string(end_messages) + " end messages:" + texts);
    }
    if (is_alarm(cut) ? critical != 1 : critical != 0) {
        problems.push_back(std::to_string(critical) + " critical messages:" + texts);
    }
    // A verdict box is let pass after an operator's stop, whether by button, by key or behind
    // board words; after the other cuts it is a problem.
    if (verdict && (is_alarm(cut) || cut == Cut::IdentityReply || ends_program(cut))) {
        problems.push_back("a verdict after an end that was not the test's own:" + texts);
    }
    for (const std::string& d : test_support::differences_from_idle(*window, test)) {
        problems.push_back("not idle: " + d);
    }
    if (ends_program(cut) && !rt.exited()) problems.push_back("the program did not end");
    return problems;
}

std::vector<std::string> StopTable::watchdogs_left_running() const {
    std::vector<std::string> out;
    for (const forms::IntervalTimer* watchdog :
         {&window->Timer3, &window->Timer4, &window->Timer5}) {
        if (watchdog->Enabled())
            out.push_back("right after the cut: " + watchdog->Name() + " runs");
    }
    return out;
}

// Compares the words sent in from <= time < until with the reference words of the same span, one
// by one, on board, value and exact time. With from 5000 and until 5300, reference words before
// +300 count, and one at +120 must have been sent at 5120. Output levels are skipped on both
// sides. Only the first difference is returned, and nullopt means the runs agree.
std::optional<std::string> StopTable::differs_from_reference(const Reference& ref, Millis from,
                                                             Millis until) const {
    std::vector<const Done*> now;
    for (const Done& d : done) {
        if (!d.output && d.at >= from && d.at < until) now.push_back(&d);
    }
    std::size_t k = 0;
    for (const Done& r : ref.done) {
        if (r.output || r.at >= until - from) continue;
        if (k >= now.size()) {
            return "the run sent less than the first run: missing " + describe(r, 0);
        }
        const Done& d = *now[k++];
        if (d.board != r.board || d.word != r.word || d.at - from != r.at) {
            return "the run went otherwise than the first run: " + describe(d, from) +
                   " where the first run sent " + describe(r, 0);
        }
    }
    // Every reference word of the span has found its match here, so a word left over is one the
    // first run did not send.
    if (k < now.size()) return "the run sent more than the first run: " + describe(*now[k], from);
    return std::nullopt;
}

}  // namespace testctl_test
