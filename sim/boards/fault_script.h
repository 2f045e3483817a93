#pragma once
// Faults a simulated board can be told to show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ScriptedAlarm {
    float code = 0.0f;             // the alarm (or any) code the board sends
    std::optional<float> trigger;  // word that provokes it; none: the first word received
    std::int64_t delay_ms = 0;     // after the trigger word
    bool once = true;              // false: on every trigger
    std::vector<float> then{};     // words sent right after the code, back to back
};

// A reading the board reports wrong: the value word after `marker` is `value` instead of
// what it measured.
struct ReplacedValue {
    float marker = 0.0f;
    float value = 0.0f;
};

struct FaultScript {
    bool silent = false;                // the board answers nothing at all
    std::vector<ScriptedAlarm> alarms;  // codes sent at chosen moments
    std::vector<ReplacedValue> values;  // readings reported wrong
    int garbage_words = 0;              // random value words after each answer
    int stray_bytes = 0;                // 1 to 3 bytes after each answer: breaks the word framing
    std::uint32_t seed = 1;             // for the random words
};

// A value word as a script writes it: a finite number, `nan`, `inf`, `-inf`, or the raw bit
// pattern of the single as "0x" and 1 to 8 hex digits (0x7f800001 is a signalling NaN).
bool parse_value_word(std::string_view text, float& out);

// Parses one fault option of zemsim. Forms:
//   "silence"                      every board answers nothing
//   "alarm:NAME[@TRIGGER][+MS]"    NAME, TRIGGER code names; board from NAME's prefix
//   "send:W,W,...[@TRIGGER][+MS]"  words sent back to back: code names or value words (see
//                                  parse_value_word; a number may equal a code); board from
//                                  the first word's prefix, which must be a code name
//   "value:MARKER=W"               the value word after MARKER is W (a value word), whatever
//                                  the board measured; board from MARKER's prefix
//   "garbage[:N]"                  N random words after each answer of every board (default 3)
//   "stray[:N]"                    N stray bytes (1..3, default 1) after each answer
// `polarity` and `open` change the device's wiring and are handled by the caller.
// Returns an error text, empty on success; `wave`, `volt`, `cur` receive the parsed fault.
std::string parse_fault(const std::string& text, FaultScript& wave, FaultScript& volt,
                        FaultScript& cur);

}  // namespace sim
