#pragma once
// Faults a simulated board can be told to show.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct ScriptedAlarm {
    float code = 0.0f;             // the alarm (or any) code the board sends
    std::optional<float> trigger;  // word that provokes it; none: the first word received
    std::int64_t delay_ms = 0;     // after the trigger word
    bool once = true;              // false: on every trigger
    std::vector<float> then{};     // words sent right after the code, back to back
};

struct FaultScript {
    bool silent = false;                // the board answers nothing at all
    std::vector<ScriptedAlarm> alarms;  // codes sent at chosen moments
    int garbage_words = 0;              // random value words after each answer
    int stray_bytes = 0;                // 1 to 3 bytes after each answer: breaks the word framing
    std::uint32_t seed = 1;             // for the random words
};

// Parses one fault option of zemsim. Forms:
//   "silence"                      every board answers nothing
//   "alarm:NAME[@TRIGGER][+MS]"    NAME, TRIGGER code names; board from NAME's prefix
//   "send:W,W,...[@TRIGGER][+MS]"  words sent back to back: code names or numbers (a number
//                                  may equal a code); board from the first word's prefix,
//                                  which must be a code name
//   "garbage[:N]"                  N random words after each answer of every board (default 3)
//   "stray[:N]"                    N stray bytes (1..3, default 1) after each answer
// `polarity` and `open` change the device's wiring and are handled by the caller.
// Returns an error text, empty on success; `wave`, `volt`, `cur` receive the parsed fault.
std::string parse_fault(const std::string& text, FaultScript& wave, FaultScript& volt,
                        FaultScript& cur);

}  // namespace sim
