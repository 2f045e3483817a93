#pragma once
// The vocabulary of the three serial links: every code the program sends to a measurement board
// or expects from one, as one table of records plus a named constant per code.
//
// A code is compared by exact equality only, and only against the codes of the port it arrived
// on: the same number from another board means nothing there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zlink {

enum class Board : std::uint8_t { Wave, Volt, Cur };
enum class Direction : std::uint8_t { ToBoard, FromBoard };
enum class Kind : std::uint8_t { Command, Relay, Status, Marker, Alarm };

// Number of words that follow a code on the same port; a block runs until the next code.
inline constexpr int kFollowsBlock = -1;

struct CodeInfo {
    float value;
    std::string_view name;
    Board board;
    Direction direction;
    Kind kind;
    int follows;  // parameter or value words after the code, or kFollowsBlock
};

// ---- the table, one line per code: name, value, board, direction, kind, words that follow ----
// clang-format off
#define ZEM_LINK_CODES(X) \
    /* to the waveform board (COM3) */ \
    X(WAVE_SETUP_BLOCK,              1234000, Wave, ToBoard,   Command, kFollowsBlock) \
    X(WAVE_STOP_EXCITATION,          1234001, Wave, ToBoard,   Command, 0) \
    X(WAVE_START_EXCITATION_RUN,     1234002, Wave, ToBoard,   Command, 0) \
    X(WAVE_START_DEMAG,              1234003, Wave, ToBoard,   Command, 0) \
    X(WAVE_DC_STAGE_DONE,            1234005, Wave, ToBoard,   Command, 0) \
    X(WAVE_SET_DEMAG_RESISTANCE,     1234006, Wave, ToBoard,   Command, 1) \
    X(WAVE_SET_DEMAG_LIMIT,          1234007, Wave, ToBoard,   Command, 1) \
    X(WAVE_START_RATIO_STAGE,        1234008, Wave, ToBoard,   Command, 0) \
    X(WAVE_SET_FREQUENCY,            1234009, Wave, ToBoard,   Command, 1) \
    X(WAVE_SET_AMPLITUDE,            1234010, Wave, ToBoard,   Command, 1) \
    X(WAVE_OUTPUT_OFF,               1234012, Wave, ToBoard,   Command, 0) \
    X(WAVE_FORWARD_VOLTAGE,          1234013, Wave, ToBoard,   Relay,   1) \
    X(WAVE_START_POLARITY,           1234014, Wave, ToBoard,   Command, 1) \
    X(WAVE_SELECT_BURDEN,            1234015, Wave, ToBoard,   Command, 0) \
    X(WAVE_STOP_BURDEN,              1234016, Wave, ToBoard,   Command, 0) \
    X(WAVE_SETUP_BURDEN,             1234017, Wave, ToBoard,   Command, 5) \
    X(WAVE_SELECT_PT_RATIO,          1234018, Wave, ToBoard,   Command, 0) \
    X(WAVE_SET_PT_FREQUENCY,         1234019, Wave, ToBoard,   Command, 1) \
    X(WAVE_STOP_PT,                  1234020, Wave, ToBoard,   Command, 0) \
    X(WAVE_START_PT_CHECK,           1234021, Wave, ToBoard,   Command, 0) \
    X(WAVE_TEST_BEGIN,               1234022, Wave, ToBoard,   Command, 0) \
    X(WAVE_TEST_END,                 1234023, Wave, ToBoard,   Command, 0) \
    X(WAVE_START_ERROR_STAGE,        1234024, Wave, ToBoard,   Command, 0) \
    X(WAVE_HANDOVER_FROM_CUR,        1234025, Wave, ToBoard,   Relay,   0) \
    /* from the waveform board */ \
    X(WAVE_RELAY_A,                  1234168, Wave, FromBoard, Relay,   0) \
    X(WAVE_ALARM_OVERLOAD,           1234169, Wave, FromBoard, Alarm,   0) \
    X(WAVE_ALARM_OVERHEAT,           1234170, Wave, FromBoard, Alarm,   0) \
    X(WAVE_ALARM_SECONDARY_5A,       1234171, Wave, FromBoard, Alarm,   0) \
    X(WAVE_RELAY_B,                  1234172, Wave, FromBoard, Relay,   0) \
    X(WAVE_RELAY_C,                  1234173, Wave, FromBoard, Relay,   0) \
    X(WAVE_RELAY_TO_VOLT,            1234174, Wave, FromBoard, Relay,   0) \
    X(WAVE_ERROR_STAGE_READY,        1234175, Wave, FromBoard, Status,  0) \
    X(WAVE_RELAY_D,                  1234176, Wave, FromBoard, Relay,   0) \
    X(WAVE_ALARM_SECONDARY_2A,       1234177, Wave, FromBoard, Alarm,   0) \
    X(WAVE_BURDEN_READY,             1234178, Wave, FromBoard, Status,  0) \
    X(WAVE_PT_READY,                 1234179, Wave, FromBoard, Status,  0) \
    X(WAVE_MARK_PT_PRIMARY_VOLTAGE,  1234180, Wave, FromBoard, Marker,  1) \
    X(WAVE_ALARM_WIRING,             1234181, Wave, FromBoard, Alarm,   0) \
    X(WAVE_MARK_IGNORED,             1234182, Wave, FromBoard, Marker,  1) \
    X(WAVE_HANDOVER,                 1234183, Wave, FromBoard, Status,  0) \
    X(WAVE_ALARM_SUPPLY_CAPACITY,    1234184, Wave, FromBoard, Alarm,   0) \
    X(WAVE_ALARM_SUPPLY_LOW,         1234185, Wave, FromBoard, Alarm,   0) \
    X(WAVE_ALARM_OVERLOAD_2A,        1234186, Wave, FromBoard, Alarm,   0) \
    /* to the voltage board (COM2) */ \
    X(VOLT_TRIGGER,                  1234667, Volt, ToBoard,   Relay,   0) \
    X(VOLT_SET_FREQUENCY,            1234668, Volt, ToBoard,   Command, 1) \
    X(VOLT_MEASURE_LOAD,             1234670, Volt, ToBoard,   Command, 0) \
    X(VOLT_MEASURE_SENSE,            1234671, Volt, ToBoard,   Command, 0) \
    X(VOLT_CONTINUE_DC,              1234672, Volt, ToBoard,   Command, 0) \
    X(VOLT_START_POLARITY,           1234679, Volt, ToBoard,   Command, 0) \
    X(VOLT_END_POLARITY,             1234680, Volt, ToBoard,   Command, 0) \
    X(VOLT_MEASURE_RATIO_SECONDARY,  1234681, Volt, ToBoard,   Command, 0) \
    X(VOLT_MEASURE_RATIO_PRIMARY,    1234682, Volt, ToBoard,   Command, 0) \
    X(VOLT_SELECT_BURDEN,            1234690, Volt, ToBoard,   Command, 0) \
    /* from the voltage board */ \
    X(VOLT_MARK_RCT_VOLTAGE,         1234834, Volt, FromBoard, Marker,  1) \
    X(VOLT_IGNORED_STATUS,           1234835, Volt, FromBoard, Status,  0) \
    X(VOLT_MARK_LOAD_VOLTAGE,        1234836, Volt, FromBoard, Marker,  1) \
    X(VOLT_MARK_SENSE_VOLTAGE,       1234838, Volt, FromBoard, Marker,  1) \
    X(VOLT_MARK_TOTAL_VOLTAGE,       1234839, Volt, FromBoard, Marker,  1) \
    X(VOLT_MARK_RATIO_SECONDARY,     1234840, Volt, FromBoard, Marker,  1) \
    X(VOLT_MARK_RATIO_PRIMARY,       1234841, Volt, FromBoard, Marker,  1) \
    /* to the current board (COM4) */ \
    X(CUR_SET_EXCITATION_FREQUENCY,  1234333, Cur,  ToBoard,   Command, 1) \
    X(CUR_STOP_EXCITATION,           1234334, Cur,  ToBoard,   Command, 0) \
    X(CUR_START_EXCITATION_RUN,      1234335, Cur,  ToBoard,   Command, 0) \
    X(CUR_START_DEMAG,               1234336, Cur,  ToBoard,   Command, 0) \
    X(CUR_RELAY_A,                   1234337, Cur,  ToBoard,   Relay,   0) \
    X(CUR_SET_DEMAG_RESISTANCE,      1234338, Cur,  ToBoard,   Command, 1) \
    X(CUR_SET_DEMAG_LIMIT,           1234339, Cur,  ToBoard,   Command, 1) \
    X(CUR_RELAY_B,                   1234341, Cur,  ToBoard,   Relay,   0) \
    X(CUR_START_RATIO_STAGE,         1234342, Cur,  ToBoard,   Command, 0) \
    X(CUR_SET_FREQUENCY,             1234343, Cur,  ToBoard,   Command, 1) \
    X(CUR_START_ERROR_STAGE,         1234344, Cur,  ToBoard,   Command, 0) \
    X(CUR_NEXT_SAMPLE,               1234345, Cur,  ToBoard,   Command, 0) \
    X(CUR_STOP_RATIO_STAGE,          1234346, Cur,  ToBoard,   Command, 0) \
    X(CUR_RELAY_D,                   1234347, Cur,  ToBoard,   Relay,   0) \
    X(CUR_START_POLARITY,            1234348, Cur,  ToBoard,   Command, 0) \
    X(CUR_SELECT_BURDEN,             1234349, Cur,  ToBoard,   Command, 0) \
    X(CUR_STOP_BURDEN,               1234350, Cur,  ToBoard,   Command, 0) \
    X(CUR_SET_BURDEN_FREQUENCY,      1234351, Cur,  ToBoard,   Command, 1) \
    X(CUR_BURDEN_MEASURE,            1234352, Cur,  ToBoard,   Command, 0) \
    X(CUR_SELECT_PT,                 1234353, Cur,  ToBoard,   Command, 0) \
    X(CUR_SET_PT_FREQUENCY,          1234354, Cur,  ToBoard,   Command, 1) \
    X(CUR_STOP_PT,                   1234355, Cur,  ToBoard,   Command, 0) \
    X(CUR_PT_MEASURE,                1234356, Cur,  ToBoard,   Command, 0) \
    X(CUR_RELAY_C,                   1234359, Cur,  ToBoard,   Relay,   0) \
    X(CUR_MEASURE_RATIO_STEP,        1234360, Cur,  ToBoard,   Command, 0) \
    X(CUR_HANDOVER_FROM_WAVE,        1234361, Cur,  ToBoard,   Relay,   0) \
    X(CUR_INTERFERENCE_START_1,      1236103, Cur,  ToBoard,   Command, 0) \
    X(CUR_INTERFERENCE_START_2,      1236112, Cur,  ToBoard,   Command, 0) \
    X(CUR_QUERY_MODEL,               1237000, Cur,  ToBoard,   Command, 0) \
    /* from the current board */ \
    X(CUR_CURVE_BEGIN,               1234500, Cur,  FromBoard, Status,  kFollowsBlock) \
    X(CUR_MARK_CURVE_END,            1234501, Cur,  FromBoard, Marker,  1) \
    X(CUR_MARK_DC_CURRENT,           1234502, Cur,  FromBoard, Marker,  1) \
    X(CUR_CANCEL_DC_CURRENT,         1234503, Cur,  FromBoard, Status,  0) \
    X(CUR_RELAY_TO_VOLT,             1234504, Cur,  FromBoard, Relay,   0) \
    X(CUR_MARK_STEP_CURRENT,         1234508, Cur,  FromBoard, Marker,  1) \
    X(CUR_MARK_STEP_TIME_1,          1234510, Cur,  FromBoard, Marker,  1) \
    X(CUR_MARK_STEP_TIME_2,          1234512, Cur,  FromBoard, Marker,  1) \
    X(CUR_RATIO_STEP_DONE,           1234513, Cur,  FromBoard, Status,  0) \
    X(CUR_POLARITY_ADDITIVE,         1234514, Cur,  FromBoard, Status,  0) \
    X(CUR_POLARITY_SUBTRACTIVE,      1234515, Cur,  FromBoard, Status,  0) \
    X(CUR_POLARITY_NONE,             1234516, Cur,  FromBoard, Status,  0) \
    X(CUR_ALARM_CURRENT_ZERO,        1234517, Cur,  FromBoard, Alarm,   0) \
    X(CUR_BURDEN_READY,              1234518, Cur,  FromBoard, Status,  0) \
    X(CUR_MARK_BURDEN_CURRENT,       1234519, Cur,  FromBoard, Marker,  1) \
    X(CUR_MARK_IGNORED,              1234520, Cur,  FromBoard, Marker,  1) \
    X(CUR_PT_READY,                  1234521, Cur,  FromBoard, Status,  0) \
    X(CUR_MARK_DC_CHECK_CURRENT,     1234527, Cur,  FromBoard, Marker,  1) \
    X(CUR_ALARM_LOW_INDUCTANCE,      1234528, Cur,  FromBoard, Alarm,   0) \
    X(CUR_HANDOVER,                  1234529, Cur,  FromBoard, Status,  0) \
    X(CUR_MARK_REG_CURRENT,          1234530, Cur,  FromBoard, Marker,  1) \
    X(CUR_MARK_REG_TIME_1,           1234532, Cur,  FromBoard, Marker,  1) \
    X(CUR_MARK_REG_TIME_2,           1234534, Cur,  FromBoard, Marker,  1) \
    X(CUR_REGULATION_STEP,           1234535, Cur,  FromBoard, Status,  0) \
    X(CUR_INTERFERENCE_DONE,         1236114, Cur,  FromBoard, Status,  2) \
    X(CUR_MODEL_REPLY,               1237001, Cur,  FromBoard, Marker,  1)
// clang-format on

// ---- named constants: WAVE_SETUP_BLOCK = 1234000.0f and so on ----
#define ZEM_LINK_CODE_CONSTANT(name, value, board, direction, kind, follows) \
    inline constexpr float name = static_cast<float>(value);
ZEM_LINK_CODES(ZEM_LINK_CODE_CONSTANT)
#undef ZEM_LINK_CODE_CONSTANT

// ---- the table ----
#define ZEM_LINK_CODE_RECORD(name, value, board, direction, kind, follows) \
    CodeInfo{static_cast<float>(value), #name,      Board::board,          \
             Direction::direction,      Kind::kind, follows},
inline constexpr auto kCodeTable = std::to_array<CodeInfo>({ZEM_LINK_CODES(ZEM_LINK_CODE_RECORD)});
#undef ZEM_LINK_CODE_RECORD

// Lookup. A word matches only by exact equality; nullptr when it is no code.
const CodeInfo* find_code(float value);
const CodeInfo* find_code(std::string_view name);
// The code of `board` in `direction` with this value, or nullptr: what a handler of that port
// (or a board reading its line) may treat as a code.
const CodeInfo* find_code(Board board, Direction direction, float value);

std::string_view board_name(Board board);  // "WAVE", "VOLT", "CUR"
std::string_view kind_name(Kind kind);     // "command", "relay", "status", "marker", "alarm"

// ---- ports ----
// Port selector of the sending routine (`comcount`) and the COM port number of each board.
inline constexpr std::uint8_t PORT_WAVE = 1;
inline constexpr std::uint8_t PORT_VOLT = 2;
inline constexpr std::uint8_t PORT_CUR = 4;

constexpr int com_number(Board board) {
    return board == Board::Wave ? 3 : board == Board::Volt ? 2 : 4;
}

// Line settings of all three ports.
inline constexpr std::string_view LINK_LINE_SETTINGS = "19200,n,8,1";
inline constexpr int LINK_BAUD = 19200;

// ---- pauses that the senders put between words (blocking sleeps) ----
inline constexpr int LINK_GAP_MS = 100;              // the rule, before a word or between two
inline constexpr int SETTLE_MS = 500;                // before a start pair; amplitude to measure
inline constexpr int LINK_ERROR_STAGE_GAP_MS = 200;  // WAVE_START_ERROR_STAGE to CUR_START_...
inline constexpr int LINK_VOLT_TRIGGER_MS = 300;     // before VOLT_TRIGGER on CUR_RELAY_TO_VOLT
inline constexpr int LINK_STAGE_CHANGE_MS = 1000;    // stage changes, PT polarity step

// ---- parameter values with a fixed meaning on the link ----
inline constexpr float AMPLITUDE_MAX = 120.0f;  // highest amplitude word to the waveform board
inline constexpr float POLARITY_MIN_AMPLITUDE = 12.0f;  // polarity pulse of a polarity on its own
inline constexpr float TEST_FREQUENCY_50 = 51.28f;      // ratio-error stage at a rated 50 Hz
inline constexpr float TEST_FREQUENCY_60 = 62.5f;       // ratio-error stage at a rated 60 Hz

// ---- instrument model codes (the word after CUR_MODEL_REPLY) ----
inline constexpr std::int16_t MODEL_FULL = 3;
inline constexpr std::int16_t MODEL_P_ONLY = 5;
inline constexpr std::int16_t MODEL_M_ONLY = 6;
inline constexpr std::int16_t MODEL_UNSUPPORTED = 7;

}  // namespace zlink
