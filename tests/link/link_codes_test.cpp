/*
 * Checks the link's code table against a second, hand-written copy of it, held as text and parsed
 * into rows. Each row is looked up by name and by value, and both lookups must lead to the same
 * table entry. Further tests check rules that hold across the table: name prefixes, value bands,
 * uniqueness, and how many words follow a code. The last ones pin port numbers, model numbers,
 * line settings and pauses. A code that is added, removed or changed therefore has to be edited in
 * the table and in the text here, and a new value may need a band too.
 */
#include "link/link_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using zlink::Board;
using zlink::CodeInfo;
using zlink::Direction;

// The code table as the link documents it: board, direction, value, name, kind, and the words
// that follow the code on the same port ("block": up to the next code or end marker).
constexpr const char* kDocumentedTable = R"(
WAVE TO 1234000 WAVE_SETUP_BLOCK command block
WAVE TO 1234001 WAVE_STOP_EXCITATION command 0
WAVE TO 1234002 WAVE_START_EXCITATION_RUN command 0
WAVE TO 1234003 WAVE_START_DEMAG command 0
WAVE TO 1234005 WAVE_DC_STAGE_DONE command 0
WAVE TO 1234006 WAVE_SET_DEMAG_RESISTANCE command 1
WAVE TO 1234007 WAVE_SET_DEMAG_LIMIT command 1
WAVE TO 1234008 WAVE_START_RATIO_STAGE command 0
WAVE TO 1234009 WAVE_SET_FREQUENCY command 1
WAVE TO 1234010 WAVE_SET_AMPLITUDE command 1
WAVE TO 1234012 WAVE_OUTPUT_OFF command 0
WAVE TO 1234013 WAVE_FORWARD_VOLTAGE relay 1
WAVE TO 1234014 WAVE_START_POLARITY command 1
WAVE TO 1234015 WAVE_SELECT_BURDEN command 0
WAVE TO 1234016 WAVE_STOP_BURDEN command 0
WAVE TO 1234017 WAVE_SETUP_BURDEN command 5
WAVE TO 1234018 WAVE_SELECT_PT_RATIO command 0
WAVE TO 1234019 WAVE_SET_PT_FREQUENCY command 1
WAVE TO 1234020 WAVE_STOP_PT command 0
WAVE TO 1234021 WAVE_START_PT_CHECK command 0
WAVE TO 1234022 WAVE_TEST_BEGIN command 0
WAVE TO 1234023 WAVE_TEST_END command 0
WAVE TO 1234024 WAVE_START_ERROR_STAGE command 0
WAVE TO 1234025 WAVE_HANDOVER_FROM_CUR relay 0
WAVE FROM 1234168 WAVE_RELAY_A relay 0
WAVE FROM 1234169 WAVE_ALARM_OVERLOAD alarm 0
WAVE FROM 1234170 WAVE_ALARM_OVERHEAT alarm 0
WAVE FROM 1234171 WAVE_ALARM_SECONDARY_5A alarm 0
WAVE FROM 1234172 WAVE_RELAY_B relay 0
WAVE FROM 1234173 WAVE_RELAY_C relay 0
WAVE FROM 1234174 WAVE_RELAY_TO_VOLT relay 0
WAVE FROM 1234175 WAVE_ERROR_STAGE_READY status 0
WAVE FROM 1234176 WAVE_RELAY_D relay 0
WAVE FROM 1234177 WAVE_ALARM_SECONDARY_2A alarm 0
WAVE FROM 1234178 WAVE_BURDEN_READY status 0
WAVE FROM 1234179 WAVE_PT_READY status 0
WAVE FROM 1234180 WAVE_MARK_PT_PRIMARY_VOLTAGE marker 1
WAVE FROM 1234181 WAVE_ALARM_WIRING alarm 0
WAVE FROM 1234182 WAVE_MARK_IGNORED marker 1
WAVE FROM 1234183 WAVE_HANDOVER status 0
WAVE FROM 1234184 WAVE_ALARM_SUPPLY_CAPACITY alarm 0
WAVE FROM 1234185 WAVE_ALARM_SUPPLY_LOW alarm 0
WAVE FROM 1234186 WAVE_ALARM_OVERLOAD_2A alarm 0
VOLT TO 1234667 VOLT_TRIGGER relay 0
VOLT TO 1234668 VOLT_SET_FREQUENCY command 1
VOLT TO 1234670 VOLT_MEASURE_LOAD command 0
VOLT TO 1234671 VOLT_MEASURE_SENSE command 0
VOLT TO 1234672 VOLT_CONTINUE_DC command 0
VOLT TO 1234679 VOLT_START_POLARITY command 0
VOLT TO 1234680 VOLT_END_POLARITY command 0
VOLT TO 1234681 VOLT_MEASURE_RATIO_SECONDARY command 0
VOLT TO 1234682 VOLT_MEASURE_RATIO_PRIMARY command 0
VOLT TO 1234690 VOLT_SELECT_BURDEN command 0
VOLT FROM 1234834 VOLT_MARK_RCT_VOLTAGE marker 1
VOLT FROM 1234835 VOLT_IGNORED_STATUS status 0
VOLT FROM 1234836 VOLT_MARK_LOAD_VOLTAGE marker 1
VOLT FROM 1234838 VOLT_MARK_SENSE_VOLTAGE marker 1
VOLT FROM 1234839 VOLT_MARK_TOTAL_VOLTAGE marker 1
VOLT FROM 1234840 VOLT_MARK_RATIO_SECONDARY marker 1
VOLT FROM 1234841 VOLT_MARK_RATIO_PRIMARY marker 1
CUR TO 1234333 CUR_SET_EXCITATION_FREQUENCY command 1
CUR TO 1234334 CUR_STOP_EXCITATION command 0
CUR TO 1234335 CUR_START_EXCITATION_RUN command 0
CUR TO 1234336 CUR_START_DEMAG command 0
CUR TO 1234337 CUR_RELAY_A relay 0
CUR TO 1234338 CUR_SET_DEMAG_RESISTANCE command 1
CUR TO 1234339 CUR_SET_DEMAG_LIMIT command 1
CUR TO 1234341 CUR_RELAY_B relay 0
CUR TO 1234342 CUR_START_RATIO_STAGE command 0
CUR TO 1234343 CUR_SET_FREQUENCY command 1
CUR TO 1234344 CUR_START_ERROR_STAGE command 0
CUR TO 1234345 CUR_NEXT_SAMPLE command 0
CUR TO 1234346 CUR_STOP_RATIO_STAGE command 0
CUR TO 1234347 CUR_RELAY_D relay 0
CUR TO 1234348 CUR_START_POLARITY command 0
CUR TO 1234349 CUR_SELECT_BURDEN command 0
CUR TO 1234350 CUR_STOP_BURDEN command 0
CUR TO 1234351 CUR_SET_BURDEN_FREQUENCY command 1
CUR TO 1234352 CUR_BURDEN_MEASURE command 0
CUR TO 1234353 CUR_SELECT_PT command 0
CUR TO 1234354 CUR_SET_PT_FREQUENCY command 1
CUR TO 1234355 CUR_STOP_PT command 0
CUR TO 1234356 CUR_PT_MEASURE command 0
CUR TO 1234359 CUR_RELAY_C relay 0
CUR TO 1234360 CUR_MEASURE_RATIO_STEP command 0
CUR TO 1234361 CUR_HANDOVER_FROM_WAVE relay 0
CUR TO 1236103 CUR_INTERFERENCE_START_1 command 0
CUR TO 1236112 CUR_INTERFERENCE_START_2 command 0
CUR TO 1237000 CUR_QUERY_MODEL command 0
CUR FROM 1234500 CUR_CURVE_BEGIN status block
CUR FROM 1234501 CUR_MARK_CURVE_END marker 1
CUR FROM 1234502 CUR_MARK_DC_CURRENT marker 1
CUR FROM 1234503 CUR_CANCEL_DC_CURRENT status 0
CUR FROM 1234504 CUR_RELAY_TO_VOLT relay 0
CUR FROM 1234508 CUR_MARK_STEP_CURRENT marker 1
CUR FROM 1234510 CUR_MARK_STEP_TIME_1 marker 1
CUR FROM 1234512 CUR_MARK_STEP_TIME_2 marker 1
CUR FROM 1234513 CUR_RATIO_STEP_DONE status 0
CUR FROM 1234514 CUR_POLARITY_ADDITIVE status 0
CUR FROM 1234515 CUR_POLARITY_SUBTRACTIVE status 0
CUR FROM 1234516 CUR_POLARITY_NONE status 0
CUR FROM 1234517 CUR_ALARM_CURRENT_ZERO alarm 0
CUR FROM 1234518 CUR_BURDEN_READY status 0
CUR FROM 1234519 CUR_MARK_BURDEN_CURRENT marker 1
CUR FROM 1234520 CUR_MARK_IGNORED marker 1
CUR FROM 1234521 CUR_PT_READY status 0
CUR FROM 1234527 CUR_MARK_DC_CHECK_CURRENT marker 1
CUR FROM 1234528 CUR_ALARM_LOW_INDUCTANCE alarm 0
CUR FROM 1234529 CUR_HANDOVER status 0
CUR FROM 1234530 CUR_MARK_REG_CURRENT marker 1
CUR FROM 1234532 CUR_MARK_REG_TIME_1 marker 1
CUR FROM 1234534 CUR_MARK_REG_TIME_2 marker 1
CUR FROM 1234535 CUR_REGULATION_STEP status 0
CUR FROM 1236114 CUR_INTERFERENCE_DONE status 2
CUR FROM 1237001 CUR_MODEL_REPLY marker 1
)";

// One line of the documented table. follows stays text because it holds either a number or the
// word "block".
struct Row {
    std::string board, direction;
    long value;
    std::string name, kind, follows;
};

// Splits on white space, six fields to a row, so the column spacing and the line breaks in the
// text do not matter. The leading newline of the raw string is skipped in the same way.
std::vector<Row> documented_rows() {
    std::vector<Row> rows;
    std::istringstream in(kDocumentedTable);
    Row row;
    // Ends at the end of the text, but also at the first value that is no number. A damaged line
    // would thus cut the list short, which the count of 115 in the first test brings to light.
    while (in >> row.board >> row.direction >> row.value >> row.name >> row.kind >> row.follows)
        rows.push_back(row);
    return rows;
}

std::string direction_name(Direction d) {
    return d == Direction::ToBoard ? "TO" : "FROM";
}

// kFollowsBlock marks a run of no fixed length, so it is turned into the table's word before the
// plain counts are printed as digits.
std::string follows_name(int follows) {
    return follows == zlink::kFollowsBlock ? "block" : std::to_string(follows);
}

// Equal sizes together with a successful lookup for each row leave no room for an extra code in
// the table. The sizes are asserted first, so a short parse cannot pass by checking fewer rows.
TEST(LinkCodes, TableMatchesTheDocumentedCodesOneForOne) {
    const std::vector<Row> rows = documented_rows();
    ASSERT_EQ(rows.size(), 115u);
    ASSERT_EQ(zlink::kCodeTable.size(), rows.size());
    for (const Row& row : rows) {
        const CodeInfo* code = zlink::find_code(row.name);
        // Has to stop the test, since the lines below read through the pointer.
        ASSERT_NE(code, nullptr) << row.name;
        EXPECT_EQ(code->value, static_cast<float>(row.value)) << row.name;
        // A single holds every whole number up to 16777216, and the codes are near 1.23 million,
        // so no digit is lost. This is what allows received words to be compared with codes by
        // plain equality.
        EXPECT_EQ(static_cast<long>(code->value), row.value) << row.name;  // exact in a single
        EXPECT_EQ(zlink::board_name(code->board), row.board) << row.name;
        EXPECT_EQ(direction_name(code->direction), row.direction) << row.name;
        EXPECT_EQ(zlink::kind_name(code->kind), row.kind) << row.name;
        EXPECT_EQ(follows_name(code->follows), row.follows) << row.name;
        // Compares addresses, not contents: the lookup by value must return the very entry that
        // the lookup by name found.
        EXPECT_EQ(zlink::find_code(static_cast<float>(row.value)), code) << row.name;
    }
}

// The constants used in code and the entries in the table are two ways to the same number, and
// this samples that they agree. The two literals at the end tie the model query and its reply to
// fixed values as well.
TEST(LinkCodes, NamedConstantsCarryTheTableValues) {
    const std::pair<float, const char*> samples[] = {
        {zlink::WAVE_SETUP_BLOCK, "WAVE_SETUP_BLOCK"},
        {zlink::WAVE_RELAY_D, "WAVE_RELAY_D"},
        {zlink::VOLT_MARK_RATIO_PRIMARY, "VOLT_MARK_RATIO_PRIMARY"},
        {zlink::CUR_QUERY_MODEL, "CUR_QUERY_MODEL"},
        {zlink::CUR_MODEL_REPLY, "CUR_MODEL_REPLY"},
        {zlink::CUR_INTERFERENCE_DONE, "CUR_INTERFERENCE_DONE"},
    };
    for (const auto& [value, name] : samples) {
        ASSERT_NE(zlink::find_code(name), nullptr) << name;
        EXPECT_EQ(zlink::find_code(name)->value, value) << name;
    }
    EXPECT_EQ(zlink::CUR_QUERY_MODEL, 1237000.0f);
    EXPECT_EQ(zlink::CUR_MODEL_REPLY, 1237001.0f);
}

TEST(LinkCodes, NamesBeginWithTheirBoard) {
    for (const CodeInfo& code : zlink::kCodeTable) {
        // For the waveform board this is "WAVE_". The underscore is part of the comparison, so a
        // name that merely starts with the same letters does not pass.
        const std::string prefix = std::string(zlink::board_name(code.board)) + "_";
        EXPECT_EQ(code.name.substr(0, prefix.size()), prefix) << code.name;
    }
}

// A range of values for one board and direction, with low and high both included.
struct Band {
    Board board;
    Direction direction;
    long low, high;
};

// Each board's codes lie in these bands; single values are bands of one.
const Band kBands[] = {
    {Board::Wave, Direction::ToBoard, 1234000, 1234025},
    {Board::Wave, Direction::FromBoard, 1234168, 1234186},
    {Board::Volt, Direction::ToBoard, 1234667, 1234690},
    {Board::Volt, Direction::FromBoard, 1234834, 1234841},
    {Board::Cur, Direction::ToBoard, 1234333, 1234361},
    {Board::Cur, Direction::ToBoard, 1236103, 1236103},
    {Board::Cur, Direction::ToBoard, 1236112, 1236112},
    {Board::Cur, Direction::ToBoard, 1237000, 1237000},
    {Board::Cur, Direction::FromBoard, 1234500, 1234535},
    {Board::Cur, Direction::FromBoard, 1236114, 1236114},
    {Board::Cur, Direction::FromBoard, 1237001, 1237001},
};

// A band may have gaps: 1234004 lies in the first one without being a code. The test therefore
// catches a code entered under the wrong board or direction, or far from its group, but not an
// unlisted number. A code outside the ranges needs its own line in kBands.
TEST(LinkCodes, EveryCodeLiesInABandOfItsBoardAndDirection) {
    for (const CodeInfo& code : zlink::kCodeTable) {
        const long v = static_cast<long>(code.value);
        bool inside = false;
        for (const Band& band : kBands) {
            if (band.board == code.board && band.direction == code.direction && v >= band.low &&
                v <= band.high) {
                inside = true;
            }
        }
        EXPECT_TRUE(inside) << code.name << " " << v;
    }
}

// Lookup by value alone, without a port, has one possible answer only while this holds.
TEST(LinkCodes, NoValueIsUsedTwice) {
    // Within one board's received codes a duplicate would make two codes indistinguishable; the
    // table keeps every value unique across all boards as well.
    std::set<float> seen;
    for (const CodeInfo& code : zlink::kCodeTable) {
        // insert reports false in second when the value is already in the set, so the message
        // names the later of the two entries.
        EXPECT_TRUE(seen.insert(code.value).second) << code.name;
    }
    std::set<std::string_view> names;
    for (const CodeInfo& code : zlink::kCodeTable) EXPECT_TRUE(names.insert(code.name).second);
}

// The same value is found or not depending on the board and direction asked for: WAVE_RELAY_D
// exists only as a word received from the waveform board, so asking for it on the current board,
// or as a word to send, gives null. Callers must be ready for null, which also answers an unknown
// name or an unlisted value.
TEST(LinkCodes, LookupByPortSeesOnlyThatPortsCodes) {
    using zlink::find_code;
    EXPECT_NE(find_code(Board::Wave, Direction::FromBoard, zlink::WAVE_RELAY_D), nullptr);
    EXPECT_EQ(find_code(Board::Cur, Direction::FromBoard, zlink::WAVE_RELAY_D), nullptr);
    EXPECT_EQ(find_code(Board::Wave, Direction::ToBoard, zlink::WAVE_RELAY_D), nullptr);
    EXPECT_NE(find_code(Board::Cur, Direction::ToBoard, zlink::CUR_QUERY_MODEL), nullptr);
    EXPECT_EQ(find_code(Board::Cur, Direction::ToBoard, 1234176.5f), nullptr);
    EXPECT_EQ(find_code("NO_SUCH_CODE"), nullptr);
    EXPECT_EQ(find_code(1234004.0f), nullptr);  // inside a band, not listed
}

// The count says how many words after a code are data and not codes themselves. The first lines
// sample each form, from a block down to none; the loop then holds the whole table to two rules: a
// marker is followed by exactly one word, an alarm by none.
TEST(LinkCodes, WordsThatFollowACode) {
    using zlink::find_code;
    EXPECT_EQ(find_code("WAVE_SETUP_BLOCK")->follows, zlink::kFollowsBlock);
    EXPECT_EQ(find_code("WAVE_SETUP_BURDEN")->follows, 5);
    EXPECT_EQ(find_code("CUR_INTERFERENCE_DONE")->follows, 2);
    EXPECT_EQ(find_code("CUR_MODEL_REPLY")->follows, 1);
    EXPECT_EQ(find_code("CUR_QUERY_MODEL")->follows, 0);
    for (const CodeInfo& code : zlink::kCodeTable) {
        if (code.kind == zlink::Kind::Marker) {
            EXPECT_EQ(code.follows, 1) << code.name;
        }
        if (code.kind == zlink::Kind::Alarm) {
            EXPECT_EQ(code.follows, 0) << code.name;
        }
    }
}

// Port constants and COM numbers are separate things. They agree for the voltage board (2) and the
// current board (4), but the waveform board has PORT_WAVE 1 and COM 3, so one must not be used in
// place of the other.
TEST(LinkCodes, PortsAndModels) {
    EXPECT_EQ(zlink::PORT_WAVE, 1);
    EXPECT_EQ(zlink::PORT_VOLT, 2);
    EXPECT_EQ(zlink::PORT_CUR, 4);
    const std::pair<Board, int> ports[] = {{Board::Wave, 3}, {Board::Volt, 2}, {Board::Cur, 4}};
    for (const auto& [board, com] : ports) EXPECT_EQ(zlink::com_number(board), com);
    EXPECT_EQ(zlink::MODEL_FULL, 3);
    EXPECT_EQ(zlink::MODEL_P_ONLY, 5);
    EXPECT_EQ(zlink::MODEL_M_ONLY, 6);
    EXPECT_EQ(zlink::MODEL_UNSUPPORTED, 7);
}

// The settings string means 19200 baud, no parity, eight data bits and one stop bit. LINK_BAUD
// repeats the rate as a number, so the two have to be changed together.
TEST(LinkCodes, LineSettingsAndPausesBetweenWords) {
    EXPECT_EQ(zlink::LINK_LINE_SETTINGS, "19200,n,8,1");
    EXPECT_EQ(zlink::LINK_BAUD, 19200);
    // Other tests spell these pauses out as sums: in the PT polarity test, two gaps of 100 ms and
    // the stage change of 1000 ms put the next waveform word at 1200 ms. Changing a pause shifts
    // such expected times.
    const std::tuple<const char*, int, int> pauses[] = {
        {"gap", zlink::LINK_GAP_MS, 100},
        {"settle", zlink::SETTLE_MS, 500},
        {"error stage", zlink::LINK_ERROR_STAGE_GAP_MS, 200},
        {"voltage trigger", zlink::LINK_VOLT_TRIGGER_MS, 300},
        {"stage change", zlink::LINK_STAGE_CHANGE_MS, 1000},
    };
    for (const auto& [what, constant, ms] : pauses) EXPECT_EQ(constant, ms) << what;
    EXPECT_EQ(zlink::AMPLITUDE_MAX, 120.0f);
    // The words sent for 50 Hz and 60 Hz are 51.28 and 62.5, not the nominal figures. The f suffix
    // matters for 51.28, which has no exact binary form: the double 51.28 would not compare equal
    // to the single.
    EXPECT_EQ(zlink::TEST_FREQUENCY_50, 51.28f);
    EXPECT_EQ(zlink::TEST_FREQUENCY_60, 62.5f);
}

}  // namespace
