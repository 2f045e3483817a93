#include "platform/event_gate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/handler_cut.h"
#include "platform/serial_device.h"

namespace {

TEST(EventGate, HoldsEventsWhileAHandlerRunsAndDeliversThemInOrderAfterwards) {
    platform::EventGate gate;
    std::vector<int> seen;
    {
        platform::EventGate::Scope handler(gate);
        gate.post([&] { seen.push_back(1); });
        gate.post([&] { seen.push_back(2); });
        EXPECT_EQ(gate.deliver_if_idle(), 0u);
        EXPECT_TRUE(seen.empty());
    }
    EXPECT_EQ(gate.deliver_if_idle(), 2u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(EventGate, DeliverNowRunsInsideAHandlerAndEventsPostedMeanwhileWaitForTheNextDelivery) {
    platform::EventGate gate;
    std::vector<int> seen;
    int redeliveries = 0;
    gate.set_redelivery([&] { ++redeliveries; });
    platform::EventGate::Scope handler(gate);
    gate.post([&] {
        seen.push_back(1);
        EXPECT_FALSE(gate.idle());  // a delivered event is itself a handler
        gate.post([&] { seen.push_back(2); });
    });
    EXPECT_EQ(gate.deliver_now(), 1u);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(redeliveries, 1);  // the platform is asked to deliver again
    EXPECT_EQ(gate.deliver_now(), 1u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(redeliveries, 1);
}

platform::OperatorInput click(std::string control) {
    return {platform::OperatorInput::Kind::Click, std::move(control), -1, 0};
}

TEST(EventGate, TheOperatorsInputWaitsInSightAndRunsAheadOfEventsQueuedBeforeIt) {
    platform::EventGate gate;
    std::vector<std::string> seen;
    const auto is_stop = [](const platform::OperatorInput& input) {
        return input.kind == platform::OperatorInput::Kind::Click && input.control == "Stop";
    };
    {
        platform::EventGate::Scope handler(gate);
        gate.post([&] { seen.push_back("board word 1"); });
        gate.post([&] { seen.push_back("board word 2"); });
        EXPECT_FALSE(gate.operator_input_waiting(is_stop));
        gate.post_operator(click("Other"), [&] { seen.push_back("other click"); });
        EXPECT_FALSE(gate.operator_input_waiting(is_stop));
        gate.post_operator(click("Stop"), [&] { seen.push_back("stop click"); });
        // Seen while it waits, and not taken by looking.
        EXPECT_TRUE(gate.operator_input_waiting(is_stop));
        EXPECT_TRUE(gate.operator_input_waiting(is_stop));
        EXPECT_EQ(gate.pending(), 4u);
    }
    EXPECT_EQ(gate.deliver_if_idle(), 4u);
    EXPECT_EQ(seen, (std::vector<std::string>{"other click", "stop click", "board word 1",
                                              "board word 2"}));
    EXPECT_FALSE(gate.operator_input_waiting(is_stop));
}

TEST(EventGate, AHandlerCutShortEndsOnlyItselfAndTheNextEventRuns) {
    platform::EventGate gate;
    std::vector<int> seen;
    gate.post([&] {
        seen.push_back(1);
        throw platform::HandlerCut{};
    });
    gate.post([&] { seen.push_back(2); });
    EXPECT_EQ(gate.deliver_if_idle(), 2u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_TRUE(gate.idle());
}

TEST(EventGate, InputCollectedBetweenQueuedEventsRunsBeforeTheRestOfThem) {
    platform::EventGate gate;
    std::vector<std::string> seen;
    int collections = 0;
    gate.set_input_collector([&] {
        ++collections;
        EXPECT_FALSE(gate.idle());  // nothing can be delivered from inside the collection
        if (collections == 1) gate.post_operator(click("Stop"), [&] { seen.push_back("stop"); });
    });
    for (const char* word : {"word 1", "word 2", "word 3"}) {
        gate.post([&seen, word] { seen.push_back(word); });
    }
    EXPECT_EQ(gate.deliver_if_idle(), 4u);
    EXPECT_EQ(seen, (std::vector<std::string>{"word 1", "stop", "word 2", "word 3"}));
    // Before every event but the first (the stop and the two words after it).
    EXPECT_EQ(collections, 3);
}

TEST(EventGate, ABoardQueueThatNeverEmptiesLetsTheOperatorsCloseRunAndTheDeliveryReturn) {
    // Lines that never stop sending: every word handled brings the next one. A delivery takes
    // what was queued when it began, with the operator's input first, and returns to the loop.
    platform::EventGate gate;
    constexpr int kWordsSent = 10000;
    int words = 0;
    std::function<void()> word = [&] {
        if (++words < kWordsSent) gate.post(word);
    };
    bool closed = false;
    int collections = 0;
    gate.set_input_collector([&] {
        if (++collections == 2) gate.post_operator(click("Form1"), [&] { closed = true; });
    });
    int redeliveries = 0;
    gate.set_redelivery([&] { ++redeliveries; });
    for (int i = 0; i < 3; ++i) gate.post(word);

    EXPECT_EQ(gate.deliver_if_idle(), 4u);  // the three words queued and the close
    EXPECT_TRUE(closed);
    EXPECT_EQ(words, 3);
    EXPECT_EQ(gate.pending(), 3u);
    EXPECT_EQ(redeliveries, 1);
    // The next delivery (from the loop, after what else came) takes the next batch.
    EXPECT_EQ(gate.deliver_if_idle(), 3u);
    EXPECT_EQ(words, 6);
}

// A queue that filled while the gate was closed (a box open during a flood): one delivery takes
// board words for one time slice, then returns so that the platform's loop has its turn; the
// operator's input collected meanwhile still runs first. Each word here takes 1 ms.
TEST(EventGate, ADeliveryReturnsToTheLoopAfterItsTimeSlice) {
    platform::EventGate gate;
    std::int64_t now = 0;
    constexpr std::int64_t kSliceMs = 50;
    gate.set_time_slice(kSliceMs, [&] { return now; });
    int redeliveries = 0;
    gate.set_redelivery([&] { ++redeliveries; });
    std::vector<std::string> seen;
    int collections = 0;
    gate.set_input_collector([&] {
        if (++collections == 60) gate.post_operator(click("Tab"), [&] { seen.push_back("click"); });
    });
    constexpr int kQueued = 48000;
    int words = 0;
    for (int i = 0; i < kQueued; ++i) {
        gate.post([&] {
            ++now;
            ++words;
        });
    }

    EXPECT_EQ(gate.deliver_if_idle(), static_cast<std::size_t>(kSliceMs));
    EXPECT_EQ(words, kSliceMs);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(redeliveries, 1);  // the rest waits for the next delivery, after the loop's turn
    // The input collected in the next slice runs at once, ahead of the words still queued.
    EXPECT_EQ(gate.deliver_if_idle(), static_cast<std::size_t>(kSliceMs) + 1);
    EXPECT_EQ(seen, std::vector<std::string>{"click"});
    EXPECT_EQ(words, 2 * kSliceMs);
    // Slice by slice, the whole queue goes, none twice.
    while (gate.pending() > 0) gate.deliver_if_idle();
    EXPECT_EQ(words, kQueued);
}

TEST(EventGate, EachOutermostHandlerHasANumberOfItsOwn) {
    platform::EventGate gate;
    EXPECT_EQ(gate.current_event(), 0u);
    std::uint64_t first = 0;
    {
        platform::EventGate::Scope handler(gate);
        first = gate.current_event();
        EXPECT_NE(first, 0u);
        platform::EventGate::Scope box(gate);  // a box the handler opens is the same handler
        EXPECT_EQ(gate.current_event(), first);
    }
    EXPECT_EQ(gate.current_event(), 0u);
    std::vector<std::uint64_t> delivered;
    gate.post([&] { delivered.push_back(gate.current_event()); });
    gate.post([&] { delivered.push_back(gate.current_event()); });
    gate.deliver_if_idle();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_GT(delivered[0], first);
    EXPECT_GT(delivered[1], delivered[0]);
}

TEST(SerialSettings, ParsesTheLineSettingsAndRejectsOthers) {
    platform::SerialSettings s;
    ASSERT_TRUE(platform::SerialSettings::parse("19200,n,8,1", s));
    EXPECT_EQ(s.baud, 19200);
    EXPECT_EQ(s.parity, 'n');
    EXPECT_EQ(s.data_bits, 8);
    EXPECT_EQ(s.stop_bits, 1);
    for (const char* bad :
         {"", "19200", "19200,x,8,1", "abc,n,8,1", "19200,n,9,1", "19200,n,8,3", "19200,n,8,1,0"}) {
        EXPECT_FALSE(platform::SerialSettings::parse(bad, s)) << bad;
    }
}

}  // namespace
