// The simulated controller's configuration text (KELVRA_EC_SIM).

#include "sim/ec/sim_config.h"

#include <gtest/gtest.h>

namespace boardlib_test {
namespace {

using sim::ec::parse_config;

TEST(SimConfig, EmptyTextIsTheIndexPortBoardWithOldFirmware) {
    const auto config = parse_config("");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->kind, 0x16);
    EXPECT_EQ(config->firmware_version(), 0x10000000u);
    EXPECT_EQ(config->gpio_pins, 8u);
    EXPECT_FALSE(config->dynamic_tables());
}

TEST(SimConfig, KeysAndValues) {
    const auto config = parse_config(
        " kind=mailbox , fw=11.06.2.3,handshake=0x55,gpio=6,items=4,latency=7,fault=busy,"
        "writeback=3,trace=/tmp/x");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->kind, 0x18);
    EXPECT_EQ(config->firmware_version(), 0x11060203u);
    EXPECT_EQ(config->handshake, 0x55);
    EXPECT_EQ(config->gpio_pins, 6u);
    EXPECT_EQ(config->items, 4u);
    EXPECT_EQ(config->latency_ms, 7u);
    EXPECT_EQ(config->fault, sim::ec::Fault::Busy);
    EXPECT_EQ(config->writeback_polls, 3u);
    EXPECT_EQ(config->trace_path, "/tmp/x");
    EXPECT_TRUE(config->dynamic_tables());
    EXPECT_EQ(parse_config("kind=28")->kind, 0x28);
    EXPECT_TRUE(parse_config("kind=command,fw=10")->dynamic_tables());
    EXPECT_TRUE(parse_config("fault=refuse_commit")->refuse_commit);
}

TEST(SimConfig, TextsThatAreRefused) {
    for (const char* text :
         {"kind", "kind=", "kind=100", "kind=xyz", "fw=", "fw=1.2.3.4.5", "fw=1G", "gpio=9",
          "items=33", "latency=-1", "fault=often", "trace=", "speed=3", "=3"}) {
        EXPECT_FALSE(parse_config(text)) << text;
    }
}

}  // namespace
}  // namespace boardlib_test
