#include "sim/scenario/player.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/config.h"
#include "platform/paths.h"
#include "sim/boards/fault_script.h"
#include "sim/boards/test_set.h"
#include "tests/support/board_link.h"
#include "tests/support/fake_output.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"
#include "vb/vb.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using platform::Millis;
using platform::MsgAnswer;

constexpr platform::LocalDateTime kScenarioStart{2024, 5, 6, 9, 3, 7};
constexpr long kMaxRepeat = 100000;  // words of one W*N in a board step

// The test runtime, telling of each message box as it is answered.
class RecordingRuntime : public test_support::TestRuntime {
  public:
    std::function<void(const test_support::MessageBoxRecord&)> on_box;

    MsgAnswer message_box(const std::string& text, platform::MsgButtons buttons,
                          platform::MsgIcon icon, const std::string& title) override {
        const MsgAnswer answer = TestRuntime::message_box(text, buttons, icon, title);
        if (on_box) on_box(message_boxes().back());
        return answer;
    }
    void exit_program(int code) override {
        const bool first = !exited();
        TestRuntime::exit_program(code);
        if (first && on_exit) on_exit(code);
    }
    std::function<void(int)> on_exit;
};

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

const char* answer_name(MsgAnswer a) {
    switch (a) {
        case MsgAnswer::OK:
            return "OK";
        case MsgAnswer::Cancel:
            return "Cancel";
        case MsgAnswer::Abort:
            return "Abort";
        case MsgAnswer::Retry:
            return "Retry";
        case MsgAnswer::Ignore:
            return "Ignore";
        case MsgAnswer::Yes:
            return "Yes";
        case MsgAnswer::No:
            return "No";
    }
    return "?";
}

const char* icon_name(platform::MsgIcon icon) {
    switch (icon) {
        case platform::MsgIcon::None:
            return "none";
        case platform::MsgIcon::Critical:
            return "critical";
        case platform::MsgIcon::Question:
            return "question";
        case platform::MsgIcon::Exclamation:
            return "exclamation";
        case platform::MsgIcon::Information:
            return "information";
    }
    return "?";
}

bool parse_answer(const std::string& text, MsgAnswer& out) {
    for (MsgAnswer a : {MsgAnswer::OK, MsgAnswer::Cancel, MsgAnswer::Abort, MsgAnswer::Retry,
                        MsgAnswer::Ignore, MsgAnswer::Yes, MsgAnswer::No}) {
        if (text == answer_name(a)) {
            out = a;
            return true;
        }
    }
    return false;
}

bool parse_number(const std::string& text, double& out) {
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

// A link word as its code name on that board's line in that direction, else as a number. A
// negative zero and a NaN other than the plain one keep what sets them apart.
std::string word_text(zlink::Board board, zlink::Direction direction, float word) {
    if (const zlink::CodeInfo* code = zlink::find_code(board, direction, word)) {
        return std::string(code->name);
    }
    const auto bits = std::bit_cast<std::uint32_t>(word);
    if (word == 0.0f && std::signbit(word)) return "-0";
    if (std::isnan(word) &&
        bits != std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN())) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "NaN(0x%08X)", static_cast<unsigned>(bits));
        return hex;
    }
    return vb::single_to_text(word);
}

std::string port_name(zlink::Board board) {
    return "COM" + std::to_string(zlink::com_number(board));
}

class Player {
  public:
    explicit Player(std::ostream& out) : out_(out) {
        platform::set_drive_map(platform::DriveMap(folder_.path(), platform::Config{}));
        rt_.set_local_now(kScenarioStart);
        rt_.on_box = [this](const test_support::MessageBoxRecord& box) {
            add(box.time, "box  " + quoted(box.text) + " title=" + quoted(box.title) + " icon=" +
                              icon_name(box.icon) + " answer=" + answer_name(box.answer));
        };
        rt_.on_exit = [this](int code) {
            add(rt_.now_ms(), "end  program ended, code " + std::to_string(code));
        };
        board_.on_level = [this](std::uint32_t level) {
            std::ostringstream text;
            text << "out  0x" << std::uppercase << std::hex << level;
            add(rt_.now_ms(), text.str());
        };
        note_files();
    }

    ~Player() {
        form_.reset();
        link_.reset();
    }

    std::string run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            std::string error = step(s);
            flush();
            if (!error.empty()) return "line " + std::to_string(s.line) + ": " + error;
        }
        return {};
    }

  private:
    struct Event {
        Millis time;
        std::uint64_t seq;
        std::string text;
    };

    void add(Millis time, std::string text) { events_.push_back({time, seq_++, std::move(text)}); }

    // Writes what happened up to now, in time order, then the files written meanwhile. Words
    // a board has put on its line for a later time wait for the step that reaches that time.
    void flush() {
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.time != b.time ? a.time < b.time : a.seq < b.seq;
        });
        const auto later = std::find_if(events_.begin(), events_.end(),
                                        [&](const Event& e) { return e.time > rt_.now_ms(); });
        for (auto it = events_.begin(); it != later; ++it) print(it->time, it->text);
        events_.erase(events_.begin(), later);
        for (const std::string& line : changed_files()) print(rt_.now_ms(), line);
    }

    void print(Millis time, const std::string& text) {
        std::string stamp = std::to_string(time);
        if (stamp.size() < 7) stamp.insert(0, 7 - stamp.size(), ' ');
        out_ << stamp << ' ' << text << '\n';
    }

    void note_files() { (void)changed_files(); }

    std::vector<std::string> changed_files() {
        std::vector<std::string> lines;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder_.path(), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const auto size = it->file_size(ec);
            const auto time = it->last_write_time(ec);
            auto& seen = files_[it->path()];
            if (seen.first == size && seen.second == time) continue;
            seen = {size, time};
            lines.push_back("file " + fs::relative(it->path(), folder_.path()).generic_string() +
                            " " + std::to_string(size) + " bytes");
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    forms::Control* control(const std::string& ref) {
        if (!form_) return nullptr;
        const auto open = ref.find('(');
        if (open == std::string::npos || ref.back() != ')') return form_->find(ref);
        int index = 0;
        const std::string digits = ref.substr(open + 1, ref.size() - open - 2);
        const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec != std::errc() || p != digits.data() + digits.size()) return nullptr;
        return form_->find(ref.substr(0, open), index);
    }

    std::string step(const Step& s) {
        const auto& a = s.args;
        const auto need = [&](std::size_t n) { return a.size() == n; };
        if (s.verb == "model" && need(1)) return before_start([&] { return set_model(a[0]); });
        if (s.verb == "dut" && !a.empty()) return before_start([&] { return set_device(a); });
        if (s.verb == "fault" && need(1)) return before_start([&] { return add_fault(a[0]); });
        if (s.verb == "sequence" && !a.empty()) {
            return before_start([&] { return set_sequences(a); });
        }
        if (s.verb == "start" && need(0)) return start();
        if (!form_) return "'" + s.verb + "' needs a started program (start)";
        if (s.verb == "wait" && need(1)) {
            double ms = 0;
            if (!parse_number(a[0], ms) || ms < 0) return "bad time '" + a[0] + "'";
            rt_.advance(static_cast<Millis>(ms));
            return {};
        }
        if (s.verb == "set" && need(2)) return set_control(a[0], a[1]);
        if (s.verb == "click" && need(1)) {
            forms::Control* c = control(a[0]);
            if (c == nullptr) return "no control '" + a[0] + "'";
            if (!c->user_click()) add(rt_.now_ms(), "refused click " + a[0]);
            return {};
        }
        if (s.verb == "hover" && need(1)) {
            // The mouse moves over the control's own surface (a panel frame selects its test).
            forms::Control* c = control(a[0]);
            if (c == nullptr) return "no control '" + a[0] + "'";
            if (!c->user_mouse_move(0, 0, c->Width() / 2, c->Height() / 2)) {
                add(rt_.now_ms(), "refused hover " + a[0]);
            }
            return {};
        }
        if (s.verb == "key" && need(2)) return key(a[0], a[1]);
        if (s.verb == "answer" && need(1)) {
            MsgAnswer answer{};
            if (!parse_answer(a[0], answer)) return "no answer '" + a[0] + "'";
            rt_.answer_next(answer);
            return {};
        }
        if (s.verb == "board" && need(2)) return board_says(a[0], a[1]);
        if (s.verb == "dump" && !a.empty()) {
            for (const std::string& name : a) {
                forms::Control* c = control(name);
                if (c == nullptr) return "no control '" + name + "'";
                add(rt_.now_ms(), "dump " + name + describe(*c));
            }
            return {};
        }
        if (s.verb == "close" && need(0)) {
            form_->user_close();
            return {};
        }
        return "unknown step '" + s.verb + "' with " + std::to_string(a.size()) + " argument(s)";
    }

    template <class F>
    std::string before_start(F&& f) {
        if (form_) return "the set is chosen before start";
        return f();
    }

    std::string set_model(const std::string& text) {
        if (text == "none") {
            config_.current.model_word.reset();
            return {};
        }
        double word = 0;
        if (!parse_number(text, word)) return "bad model word '" + text + "'";
        config_.current.model_word = static_cast<float>(word);
        return {};
    }

    std::string set_device(const std::vector<std::string>& a) {
        if (a[0] != "ct" && a[0] != "pt") return "dut is ct or pt";
        config_.dut.type =
            a[0] == "ct" ? sim::DeviceUnderTest::Type::Ct : sim::DeviceUnderTest::Type::Pt;
        for (std::size_t i = 1; i < a.size(); ++i) {
            const auto eq = a[i].find('=');
            double v = 0;
            if (eq == std::string::npos || !parse_number(a[i].substr(eq + 1), v)) {
                return "bad parameter '" + a[i] + "'";
            }
            const std::string key = a[i].substr(0, eq);
            if (a[0] == "pt" && key == "ratio") {
                config_.dut.pt.ratio = v;
            } else if (a[0] == "ct" && key == "ratio") {
                config_.dut.ct.turns_ratio = v;
            } else if (a[0] == "ct" && key == "rct") {
                config_.dut.ct.winding_resistance = v;
            } else if (a[0] == "ct" && key == "burden") {
                config_.dut.ct.burden_ohm = v;
            } else if (a[0] == "ct" && key == "pf") {
                config_.dut.ct.burden_power_factor = v;
            } else {
                return "no parameter '" + key + "' of a " + a[0];
            }
        }
        return {};
    }

    // Which board reports that the burden or PT measurement may be taken, and whether the
    // waveform board follows its PT ready code with the primary voltage it applies.
    std::string set_sequences(const std::vector<std::string>& a) {
        for (const std::string& item : a) {
            const auto eq = item.find('=');
            const std::string key = item.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
            sim::SequenceSettings& q = config_.sequences;
            if ((key == "pt_ready" || key == "burden_ready") &&
                (value == "wave" || value == "cur")) {
                (key == "pt_ready" ? q.pt_ready : q.burden_ready) =
                    value == "wave" ? sim::ReadyFrom::Waveform : sim::ReadyFrom::Current;
            } else if (key == "pt_marker" && (value == "0" || value == "1")) {
                q.pt_primary_marker = value == "1";
            } else {
                return "bad sequence setting '" + item + "'";
            }
        }
        return {};
    }

    std::string add_fault(const std::string& text) {
        if (text == "polarity" || text == "open") {
            config_.dut.set_wiring(text == "polarity" ? sim::Wiring::Reversed : sim::Wiring::Open);
            return {};
        }
        return sim::parse_fault(text, config_.wave_faults, config_.volt_faults, config_.cur_faults);
    }

    std::string start() {
        if (form_) return "already started";
        set_ = std::make_unique<sim::TestSet>(config_);
        link_ = std::make_unique<test_support::BoardLink>(rt_, *set_);
        link_->on_board_word = [this](zlink::Board b, float w, Millis at) {
            add(at, "recv " + port_name(b) + " " + word_text(b, zlink::Direction::FromBoard, w));
        };
        link_->on_program_word = [this](zlink::Board b, float w, Millis at) {
            add(at, "send " + port_name(b) + " " + word_text(b, zlink::Direction::ToBoard, w));
        };
        form_ = std::make_unique<app::Form1>();
        form_->output_providers = {&board_, &port_};
        form_->LoadForm();
        return {};
    }

    std::string set_control(const std::string& name, const std::string& value) {
        forms::Control* c = control(name);
        if (c == nullptr) return "no control '" + name + "'";
        try {
            if (auto* combo = dynamic_cast<forms::ComboBox*>(c)) {
                for (int i = 0; i < combo->ListCount(); ++i) {
                    if (combo->List(i) == value) {
                        combo->set_ListIndex(i);
                        return {};
                    }
                }
                combo->set_Text(value);
            } else if (auto* text = dynamic_cast<forms::TextBox*>(c)) {
                text->set_Text(value);
            } else if (auto* box = dynamic_cast<forms::CheckBox*>(c)) {
                double v = 0;
                if (!parse_number(value, v)) return "a check box takes 0, 1 or 2";
                box->set_Value(static_cast<int>(v));
            } else if (auto* tabs = dynamic_cast<forms::TabStrip*>(c)) {
                double v = 0;
                if (!parse_number(value, v)) return "a tab strip takes a page number";
                tabs->set_Tab(static_cast<int>(v));
            } else {
                return "'" + name + "' has no text or value to set";
            }
        } catch (const vb::RuntimeError& e) {
            add(rt_.now_ms(), "error " + std::to_string(e.number()) + " setting " + name);
        }
        return {};
    }

    std::string key(const std::string& how, const std::string& code_text) {
        double code = 0;
        if (!parse_number(code_text, code)) return "bad key code '" + code_text + "'";
        const int k = static_cast<int>(code);
        if (how == "down") {
            form_->user_key_down(k);
        } else if (how == "up") {
            form_->user_key_up(k);
        } else if (how == "press") {
            form_->user_key_press(k);
        } else {
            return "key down, up or press";
        }
        return {};
    }

    std::string board_says(const std::string& which, const std::string& list) {
        zlink::Board board{};
        if (which == "wave") {
            board = zlink::Board::Wave;
        } else if (which == "volt") {
            board = zlink::Board::Volt;
        } else if (which == "cur") {
            board = zlink::Board::Cur;
        } else {
            return "board wave, volt or cur";
        }
        // W*N: the word N times in a row, printed as one line (a flooding board).
        std::vector<float> words;
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(',', start), list.size());
            std::string w = list.substr(start, end - start);
            start = end + 1;
            long repeat = 1;
            if (const auto star = w.find('*'); star != std::string::npos) {
                const std::string count = w.substr(star + 1);
                const auto [p, ec] =
                    std::from_chars(count.data(), count.data() + count.size(), repeat);
                if (ec != std::errc() || p != count.data() + count.size() || repeat < 1 ||
                    repeat > kMaxRepeat) {
                    return "bad repeat count in '" + w + "'";
                }
                w.resize(star);
            }
            const zlink::CodeInfo* code = zlink::find_code(w);
            float v = 0;
            if (code != nullptr && code->board == board &&
                code->direction == zlink::Direction::FromBoard) {
                v = code->value;
            } else if (!sim::parse_value_word(w, v)) {
                return "'" + w + "' is no number and no code that board sends";
            }
            words.insert(words.end(), static_cast<std::size_t>(repeat), v);
            add(rt_.now_ms(), "recv " + port_name(board) + " " +
                                  word_text(board, zlink::Direction::FromBoard, v) +
                                  (repeat > 1 ? " *" + std::to_string(repeat) : ""));
        }
        rt_.port(zlink::com_number(board)).arrive_words_after(0, words);
        rt_.advance(0);
        return {};
    }

    static std::string flag(bool v) { return v ? "1" : "0"; }

    std::string describe(forms::Control& c) {
        std::string d;
        if (auto* combo = dynamic_cast<forms::ComboBox*>(&c)) {
            d += " text=" + quoted(combo->Text()) + " list=";
            for (int i = 0; i < combo->ListCount(); ++i) d += (i ? "," : "") + combo->List(i);
        } else if (auto* text = dynamic_cast<forms::TextBox*>(&c)) {
            d += " text=" + quoted(text->Text());
        } else if (auto* box = dynamic_cast<forms::CheckBox*>(&c)) {
            d += " value=" + std::to_string(box->Value());
        } else if (auto* label = dynamic_cast<forms::Label*>(&c)) {
            d += " caption=" + quoted(label->Caption());
        } else if (auto* frame = dynamic_cast<forms::Frame*>(&c)) {
            d += " caption=" + quoted(frame->Caption());
        } else if (auto* button = dynamic_cast<forms::CommandButton*>(&c)) {
            d += " caption=" + quoted(button->Caption());
        } else if (auto* tabs = dynamic_cast<forms::TabStrip*>(&c)) {
            d += " tab=" + std::to_string(tabs->Tab()) + " pages=";
            for (int i = 0; i < tabs->Tabs(); ++i) {
                d += std::string(i ? "," : "") + (tabs->TabVisible(i) ? "" : "hidden:") +
                     (tabs->TabEnabled(i) ? "on" : "off");
            }
        } else if (auto* bar = dynamic_cast<forms::StatusBar*>(&c)) {
            d += " panels=";
            for (int i = 1; i <= bar->PanelCount(); ++i) {
                d += (i > 1 ? "," : "") + quoted(bar->Panels(i).Text());
            }
        }
        d += " enabled=" + flag(c.Enabled()) + " visible=" + flag(c.Visible());
        if (c.BackColor() == vb::vbButtonFace) d += " grey";
        return d;
    }

    std::ostream& out_;
    test_support::TempFolder folder_{"scenario"};
    RecordingRuntime rt_;
    test_support::ScopedRuntime scoped_{rt_};
    std::vector<test_support::OutputCall> log_;
    test_support::FakeBoardLibrary board_{log_};
    test_support::FakeParallelPort port_{log_};
    sim::TestSetConfig config_{};
    std::unique_ptr<sim::TestSet> set_;
    std::unique_ptr<test_support::BoardLink> link_;
    std::unique_ptr<app::Form1> form_;
    std::vector<Event> events_;
    std::uint64_t seq_ = 0;
    std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>> files_;
};

}  // namespace

std::string play(const std::vector<Step>& steps, std::ostream& out) {
    Player player(out);
    return player.run(steps);
}

}  // namespace scenario
