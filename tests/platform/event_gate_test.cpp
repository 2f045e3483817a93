#include "platform/event_gate.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(EventGate, DeliverNowRunsInsideAHandlerAndEventsPostedMeanwhileFollow) {
    platform::EventGate gate;
    std::vector<int> seen;
    platform::EventGate::Scope handler(gate);
    gate.post([&] {
        seen.push_back(1);
        EXPECT_FALSE(gate.idle());  // a delivered event is itself a handler
        gate.post([&] { seen.push_back(2); });
    });
    EXPECT_EQ(gate.deliver_now(), 2u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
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
