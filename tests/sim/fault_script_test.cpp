/*
 * Checks the faults a simulated board can be told to show: silence, alarms, garbage and stray
 * bytes, words sent out of turn and replaced readings. A fault sits in a board's script inside the
 * test set's configuration, filled in by hand or parsed from an option text, before the set is
 * built from it. Words are then delivered with an explicit time, and a recording sink keeps what
 * the board sends with the moment it is due, so the tests can compare exact milliseconds.
 */
#include "sim/boards/fault_script.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "link/link_codes.h"
#include "link/link_word.h"
#include "sim/boards/recording_sink.h"
#include "sim/boards/test_set.h"

namespace {

using namespace zlink;

// Only the current board gets a sink here, so a test sees no words of other boards. The
// constructor's body runs after both members exist, so it hands over the address of a built sink.
struct Bench {
    explicit Bench(sim::TestSetConfig config) : set(config) { set.attach(Board::Cur, &cur); }
    // The sink and the delivery each have their own time, so both are set to the same value; a
    // test that calls deliver itself and checks moments has to do the same.
    void query(std::int64_t now) {
        cur.now_ms = now;
        set.deliver(Board::Cur, CUR_QUERY_MODEL, now);
    }
    sim::TestSet set;
    sim::RecordingSink cur;
};

TEST(FaultScript, ASilentBoardAnswersNothing) {
    sim::TestSetConfig config;
    config.cur_faults.silent = true;
    Bench bench(config);
    bench.query(0);
    bench.cur.now_ms = 100;
    bench.set.deliver(Board::Cur, CUR_INTERFERENCE_START_1, 100);
    bench.set.deliver(Board::Cur, CUR_INTERFERENCE_START_2, 200);
    EXPECT_TRUE(bench.cur.entries.empty());
}

TEST(FaultScript, AnAlarmComesAtItsMomentAfterItsTrigger) {
    sim::TestSetConfig config;
    config.cur_faults.alarms.push_back({CUR_ALARM_LOW_INDUCTANCE, CUR_INTERFERENCE_START_2, 700});
    Bench bench(config);
    bench.query(0);  // not the trigger
    // The normal reply is a marker and its value, so two words mean that no alarm came with them.
    ASSERT_EQ(bench.cur.words().size(), 2u);
    bench.cur.now_ms = 1000;
    bench.set.deliver(Board::Cur, CUR_INTERFERENCE_START_1, 1000);
    bench.cur.now_ms = 1100;
    bench.set.deliver(Board::Cur, CUR_INTERFERENCE_START_2, 1100);
    int alarms = 0;
    for (const auto& e : bench.cur.entries) {
        if (e.word == CUR_ALARM_LOW_INDUCTANCE) {
            ++alarms;
            // The alarm is recorded with its due time: 1100 of the trigger plus 700. Counted from
            // the first interference start at 1000 it would be 1700.
            EXPECT_EQ(e.at_ms, 1800);
        }
    }
    EXPECT_EQ(alarms, 1);
    // Once: a second trigger brings no second alarm.
    bench.cur.now_ms = 5000;
    bench.set.deliver(Board::Cur, CUR_INTERFERENCE_START_2, 5000);
    alarms = 0;
    for (const auto& e : bench.cur.entries) alarms += e.word == CUR_ALARM_LOW_INDUCTANCE;
    EXPECT_EQ(alarms, 1);
}

TEST(FaultScript, AnAlarmWithoutTriggerFollowsTheFirstWord) {
    sim::TestSetConfig config;
    config.cur_faults.alarms.push_back({CUR_ALARM_CURRENT_ZERO, std::nullopt, 50});
    Bench bench(config);
    bench.query(10);
    const auto& e = bench.cur.entries;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[2].word, CUR_ALARM_CURRENT_ZERO);  // beside the normal answer
    // The delay counts from the first word delivered: 10 + 50 = 60.
    EXPECT_EQ(e[2].at_ms, 60);
}

TEST(FaultScript, GarbageWordsAndStrayBytesFollowEachAnswer) {
    sim::TestSetConfig config;
    config.cur_faults.garbage_words = 4;
    config.cur_faults.stray_bytes = 3;
    Bench bench(config);
    bench.query(0);
    // A reference, not a copy: the last check of this test must see entries added after this line.
    const auto& e = bench.cur.entries;
    // Two reply words, four garbage words and one entry that holds all the stray bytes together.
    ASSERT_EQ(e.size(), 2u + 4u + 1u);
    EXPECT_EQ(e[0].word, CUR_MODEL_REPLY);
    EXPECT_EQ(e[1].word, 3.0f);
    for (std::size_t i = 2; i < 6; ++i) {
        ASSERT_TRUE(e[i].word.has_value());
        // A garbage word equal to a code could not be told from a real one.
        EXPECT_FALSE(is_code(*e[i].word));
        EXPECT_GT(e[i].at_ms, e[i - 1].at_ms);
    }
    EXPECT_FALSE(e[6].word.has_value());
    EXPECT_EQ(e[6].bytes.size(), 3u);  // not a whole word: the framing breaks
    // A word that brings no answer brings no garbage either.
    bench.cur.now_ms = 100;
    bench.set.deliver(Board::Cur, 42.0f, 100);
    EXPECT_EQ(e.size(), 7u);
}

TEST(FaultScript, ParsesTheFaultOptions) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The count may be left out, even after the colon, but a negative one is refused. Stray bytes
    // stop short of four, since four would make a whole word.
    const Case cases[] = {
        {"silence", true},
        {"garbage", true},
        {"garbage:10", true},
        {"stray:2", true},
        {"alarm:WAVE_ALARM_OVERLOAD", true},
        {"alarm:WAVE_ALARM_OVERLOAD@WAVE_START_EXCITATION_RUN+1500", true},
        {"alarm:CUR_ALARM_LOW_INDUCTANCE@CUR_START_EXCITATION_RUN", true},
        {"alarm:CUR_ALARM_LOW_INDUCTANCE+200", true},
        {"alarm:WAVE_ALARM_OVERLOAD@CUR_START_EXCITATION_RUN", false},  // trigger of another board
        {"alarm:CUR_QUERY_MODEL", false},  // sent to a board, not by it
        {"alarm:NO_SUCH", false},
        {"alarm:", false},
        {"alarm:WAVE_ALARM_OVERLOAD+x", false},
        {"alarm:WAVE_ALARM_OVERLOAD+-5", false},
        {"stray:4", false},
        {"garbage:-1", false},
        {"garbage:", true},
        {"value:CUR_MARK_DC_CURRENT=nan", true},
        {"value:VOLT_MARK_RCT_VOLTAGE=0x7f800001", true},
        {"value:CUR_MARK_DC_CURRENT", false},    // no value
        {"value:CUR_MARK_DC_CURRENT=x", false},  // no value word
        {"value:CUR_QUERY_MODEL=1", false},      // sent to a board, not by it
        {"silence:cur", false},
        {"", false},
        {"smoke", false},
    };
    for (const Case& c : cases) {
        sim::FaultScript w, v, cur;
        // parse_fault returns an empty string on success and the error text otherwise.
        EXPECT_EQ(sim::parse_fault(c.text, w, v, cur).empty(), c.ok) << c.text;
    }
}

TEST(FaultScript, AnAlarmOptionLandsOnTheBoardThatSendsIt) {
    sim::FaultScript w, v, c;
    // The option names no board: the code's own name decides which of the three scripts gets the
    // alarm.
    ASSERT_EQ(sim::parse_fault("alarm:WAVE_ALARM_OVERHEAT@WAVE_START_DEMAG+250", w, v, c), "");
    ASSERT_EQ(w.alarms.size(), 1u);
    EXPECT_TRUE(v.alarms.empty());
    EXPECT_TRUE(c.alarms.empty());
    EXPECT_EQ(w.alarms[0].code, WAVE_ALARM_OVERHEAT);
    EXPECT_EQ(w.alarms[0].trigger, WAVE_START_DEMAG);
    EXPECT_EQ(w.alarms[0].delay_ms, 250);
}

}  // namespace

namespace {

// A stop drops answers that are still queued. The alarm set off by that same stop is due 30 ms
// later, so it has to survive the clearing.
TEST(FaultScript, AnAlarmTriggeredByAStopIsNotDroppedByThatStop) {
    sim::TestSetConfig config;
    config.cur_faults.alarms.push_back(
        {zlink::CUR_ALARM_CURRENT_ZERO, zlink::CUR_STOP_EXCITATION, 30});
    sim::TestSet set(config);
    sim::RecordingSink sink;
    set.attach(zlink::Board::Cur, &sink);
    sink.now_ms = 100;
    set.deliver(zlink::Board::Cur, zlink::CUR_STOP_EXCITATION, 100);
    EXPECT_EQ(sink.words(), std::vector<float>{zlink::CUR_ALARM_CURRENT_ZERO});
}

TEST(FaultScript, ASendFaultPutsCodesInsideAStreamOfValues) {
    sim::FaultScript wave, volt, cur;
    ASSERT_EQ(
        sim::parse_fault("send:CUR_CURVE_BEGIN,1.5,CUR_HANDOVER,1234529,-2@CUR_QUERY_MODEL+40",
                         wave, volt, cur),
        "");
    // The whole list is kept as one scheduled entry, beside the single alarms.
    ASSERT_EQ(cur.alarms.size(), 1u);
    sim::TestSetConfig config;
    config.cur_faults = cur;
    Bench bench(config);
    bench.query(100);
    std::vector<float> after_reply;
    for (const auto& e : bench.cur.entries) {
        // The query at 100 plus the delay of 40 makes 140 for each word of the list, which sets
        // them apart from the normal reply. The word is tested before it is read, as an entry of
        // raw bytes has none.
        if (e.at_ms == 140 && e.word) after_reply.push_back(*e.word);
    }
    // The number 1234529 and the name CUR_HANDOVER give the same word, so a code can also appear
    // in a stream as a plain value.
    EXPECT_EQ(after_reply,
              (std::vector<float>{CUR_CURVE_BEGIN, 1.5f, CUR_HANDOVER, CUR_HANDOVER, -2.0f}));
    // The board comes from the first word, which must name a code; later names must be the same
    // board's, the others value words.
    const char* bad[] = {"send:1.5,CUR_HANDOVER", "send:CUR_HANDOVER,WAVE_HANDOVER",
                         "send:CUR_HANDOVER,x", "send:CUR_HANDOVER,1e", "alarm:CUR_HANDOVER,1"};
    for (const char* text : bad) {
        sim::FaultScript w, v, c;
        EXPECT_NE(sim::parse_fault(text, w, v, c), "") << text;
    }
}

TEST(FaultScript, TheIdentityQueryCanGoUnanswered) {
    sim::TestSetConfig config;
    // This takes away the identity reply without using the silent flag.
    config.current.model_word.reset();
    Bench bench(config);
    bench.query(0);
    EXPECT_TRUE(bench.cur.entries.empty());
}

}  // namespace

namespace {

TEST(FaultScript, ValueWordsAreNumbersNonFiniteWordsAndRawPatterns) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t bits;  // the single's pattern when ok
    };
    // A hex text is the raw pattern, not a number: 0X1 becomes the bits 0x00000001, where the
    // number 1 would be 0x3F800000. The names are case-sensitive, and 1e400 is refused rather than
    // turned into infinity.
    const Case cases[] = {
        {"1.5", true, 0x3FC00000u},
        {"-0", true, 0x80000000u},
        {"1e-45", true, 0x00000001u},  // the smallest denormal, not cut to zero
        {"nan", true, 0x7FC00000u},
        {"inf", true, 0x7F800000u},
        {"-inf", true, 0xFF800000u},
        {"0x7f800001", true, 0x7F800001u},
        {"0X1", true, 0x00000001u},
        {"0x", false, 0},
        {"0x123456789", false, 0},
        {"0xg", false, 0},
        {"NaN", false, 0},
        {"1e400", false, 0},
        {"", false, 0},
        {"1.5x", false, 0},
    };
    for (const Case& c : cases) {
        float word = 0.0f;
        ASSERT_EQ(sim::parse_value_word(c.text, word), c.ok) << c.text;
        if (c.ok) {
            // Bits are compared because a NaN equals nothing, itself included, and -0 equals 0 as
            // a float.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(word), c.bits) << c.text;
        }
    }
}

// Two queries give marker, value, marker, value. The fault leaves the markers at 0 and 2 alone and
// replaces both values, so unlike an alarm it is not used up the first time.
TEST(FaultScript, AValueFaultReplacesTheReadingAfterItsMarkerOnly) {
    sim::FaultScript wave, volt, cur;
    ASSERT_EQ(sim::parse_fault("value:CUR_MODEL_REPLY=0x7f800001", wave, volt, cur), "");
    ASSERT_EQ(cur.values.size(), 1u);
    sim::TestSetConfig config;
    config.cur_faults = cur;
    Bench bench(config);
    bench.query(0);
    bench.query(100);
    const std::vector<float> words = bench.cur.words();
    ASSERT_EQ(words.size(), 4u);
    for (std::size_t i : {0u, 2u}) EXPECT_EQ(words[i], CUR_MODEL_REPLY);
    for (std::size_t i : {1u, 3u}) EXPECT_EQ(std::bit_cast<std::uint32_t>(words[i]), 0x7F800001u);
}

}  // namespace
