// The simulated controller's configuration text (KELVRA_EC_SIM).

#include "sim/ec/sim_config.h"

#include <gtest/gtest.h>

#include "sim/ec/command_faults.h"

namespace boardlib_test {
namespace {

using sim::ec::parse_config;

TEST(SimConfig, EmptyTextIsTheIndexPortBoardWithOldFirmware) {
    const auto config = parse_config("");
    // Stops the test here when the text is refused, since reading an empty optional below would be
    // undefined.
    ASSERT_TRUE(config);
    EXPECT_EQ(config->kind, 0x16);
    EXPECT_EQ(config->firmware_version(), 0x10000000u);
    EXPECT_EQ(config->gpio_pins, 8u);
    EXPECT_FALSE(config->dynamic_tables());
}

TEST(SimConfig, KeysAndValues) {
    // Spaces around an item are ignored, as before kind and ahead of the first comma.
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
    // Firmware 10 alone does not rule dynamic tables out: the default board has them off with the
    // same leading 10, while this kind has them on.
    EXPECT_TRUE(parse_config("kind=command,fw=10")->dynamic_tables());
    EXPECT_TRUE(parse_config("fault=refuse_commit")->refuse_commit);
}

TEST(SimConfig, TextsThatAreRefused) {
    // Several entries sit just past a limit: kind=100 and devices=100 need more than one byte in
    // hexadecimal, irq=65536 more than 16 bits, graphics=100000000 more than 32, and the config
    // text holds 17 bytes. Others lack a value, have an odd digit or a part too many.
    for (const char* text :
         {"kind", "kind=", "kind=100", "kind=xyz", "fw=", "fw=1.2.3.4.5", "fw=1G", "gpio=9",
          "items=33", "latency=-1", "fault=often", "trace=", "speed=3", "=3",
          // the board's readings, contents and faults
          "platform=%2", "platform=%G0", "driver_version=1.2.3", "driver_version=1.2.3.x",
          "devices=", "devices=100", "devices=50:FF", "devices=50:1:2", "adc=50", "adc=50:10000",
          "adc=50:1;2", "tach=80:", "current=1:2", "current=10000:1:1", "eeprom=00:1",
          "eeprom=100:00", "eeprom=00:", "config=00112233445566778899AABBCCDDEEFF00", "smbus=28",
          "smbus=28:50:10", "eeprom_fail=", "refuse=1/x", "silent=100", "refuse=21@0", "silent=94@",
          "reject=89@x", "refuse=21@1@2", "eeprom_stuck=100",
          // the interrupt and the graphics device
          "irq=", "irq=x", "irq=65536", "graphics=", "graphics=1", "graphics=1:2:3",
          "graphics=100000000:0"}) {
        EXPECT_FALSE(parse_config(text)) << text;
    }
    EXPECT_FALSE(parse_config("platform=" + std::string(51, 'P')));
    std::string devices = "devices=50";
    // One device from the start and 32 added here make the 33.
    for (int i = 1; i < 33; ++i) devices += "/50";
    EXPECT_FALSE(parse_config(devices)) << "33 items";
}

TEST(SimConfig, InterruptNumberAndGraphicsDevice) {
    const auto defaults = parse_config("");
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->irq);
    EXPECT_TRUE(defaults->graphics);
    EXPECT_EQ(defaults->graphics_control >> 16, 0x1000u);
    EXPECT_FALSE(defaults->memory_fails);
    const auto config = parse_config("irq=11,graphics=20000000:1234,fault=memory");
    ASSERT_TRUE(config);
    // The interrupt number is decimal, 11 and not 0x11, while the two graphics values are
    // hexadecimal.
    EXPECT_EQ(config->irq, 11u);
    EXPECT_EQ(config->graphics_control, 0x20000000u);
    EXPECT_EQ(config->graphics_duty, 0x1234u);
    // This fault sets a flag of its own, like fault=event below.
    EXPECT_TRUE(config->memory_fails);
    EXPECT_FALSE(parse_config("graphics=none")->graphics);
    EXPECT_TRUE(parse_config("fault=event")->event_refused);
}

TEST(SimConfig, BoardReadingsContentsAndFaults) {
    const auto config = parse_config(
        "platform=%20PN7 V1%2C2%00X,driver_version=2.1.13.70000,devices=50/74:0A/80,"
        "adc=50:3FF/52:200,tach=80:FFFF;0BB8,current=0155:0005:FD,eeprom=FC:A1A2/00:01,"
        "acpi=61:2D,hw=B9:40,config=00FF,smbus=28:50/29:A0:10:ABCD,eeprom_fail=C2/C3,"
        "eeprom_readback=C4,refuse=21,silent=98/99,fault=platform");
    ASSERT_TRUE(config);
    // %2C gives a comma that does not end the item and %00 a zero byte inside the text. The length
    // 11 is given because the literal would otherwise end at that zero.
    EXPECT_EQ(config->platform_text, std::string(" PN7 V1,2\0X", 11));
    EXPECT_TRUE(config->platform_fails);
    // These parts are decimal and may exceed 16 bits, as 70000 does.
    EXPECT_EQ(config->driver_version, (std::array<std::uint32_t, 4>{2, 1, 13, 70000}));
    ASSERT_TRUE(config->devices);
    ASSERT_EQ(config->devices->size(), 3u);
    EXPECT_EQ((*config->devices)[1].device_id, 0x74);
    EXPECT_EQ((*config->devices)[1].pin, 0x0A);
    // The third device gets pin 3, so positions count from 1.
    EXPECT_EQ((*config->devices)[2].pin, 3);  // pins follow the position when not given
    EXPECT_EQ(config->adc.at(0x52), 0x200);
    EXPECT_EQ(config->tach.at(0x80), (std::vector<std::uint16_t>{0xFFFF, 0x0BB8}));
    // The two four-digit values are stored high byte first, 01 55 and 00 05, followed by the
    // single byte FD.
    EXPECT_EQ(config->current, (std::array<std::uint8_t, 5>{0x01, 0x55, 0x00, 0x05, 0xFD}));
    ASSERT_EQ(config->eeprom.size(), 2u);
    EXPECT_EQ(config->eeprom[0].address, 0xFC);
    EXPECT_EQ(config->eeprom[0].bytes, (std::vector<std::uint8_t>{0xA1, 0xA2}));
    EXPECT_EQ(config->acpi[0].bytes, std::vector<std::uint8_t>{0x2D});
    EXPECT_EQ(config->hw[0].address, 0xB9);
    EXPECT_EQ(config->config_block, (std::vector<std::uint8_t>{0x00, 0xFF}));
    ASSERT_EQ(config->smbus.size(), 2u);
    EXPECT_EQ(config->smbus[1].contents.address, 0x10);
    EXPECT_EQ(config->smbus[1].contents.bytes, (std::vector<std::uint8_t>{0xAB, 0xCD}));
    EXPECT_EQ(config->eeprom_fail, (std::set<std::uint8_t>{0xC2, 0xC3}));
    EXPECT_EQ(config->eeprom_readback, std::set<std::uint8_t>{0xC4});
    EXPECT_EQ(config->refuse, std::set<std::uint8_t>{0x21});
    EXPECT_EQ(config->silent, (std::set<std::uint8_t>{0x98, 0x99}));
    EXPECT_FALSE(parse_config("driver_version=none")->driver_version);

    const auto once = parse_config("refuse=C1@2/45,silent=94@1,reject=89/8A@3,eeprom_stuck=B9");
    ASSERT_TRUE(once);
    // Only the entry without @ lands in the set of commands that are always refused. C1@2 goes to
    // the map by use instead, and a list may mix both forms.
    EXPECT_EQ(once->refuse, std::set<std::uint8_t>{0x45});
    EXPECT_EQ(once->refuse_on_use, (std::map<std::uint8_t, unsigned>{{0xC1, 2}}));
    EXPECT_EQ(once->silent_on_use, (std::map<std::uint8_t, unsigned>{{0x94, 1}}));
    EXPECT_EQ(once->reject, std::set<std::uint8_t>{0x89});
    EXPECT_EQ(once->reject_on_use, (std::map<std::uint8_t, unsigned>{{0x8A, 3}}));
    EXPECT_EQ(once->eeprom_stuck, std::set<std::uint8_t>{0xB9});
}

// A command faulted on one use is faulted on that use only, counted from when it was set (on
// several uses when set so several times); one faulted always stays so until cleared.
TEST(SimCommandFaults, OneUseOrEveryUse) {
    // 0x45 is faulted on every use, 0xC1 on its second use only.
    sim::ec::CommandFaults faults({0x45}, {{0xC1, 2}});
    std::vector<bool> page, write;
    for (int use = 0; use < 4; ++use) {
        // Uses are counted per command: the hits on 0x45 in between do not bring 0xC1 closer to
        // its second use.
        page.push_back(faults.hit(0xC1));
        write.push_back(faults.hit(0x45));
    }
    EXPECT_EQ(page, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(write, (std::vector<bool>{true, true, true, true}));
    // The four uses above no longer count, so 1 means the very next one.
    faults.set_on_use(0xC1, 1);
    EXPECT_TRUE(faults.hit(0xC1));
    EXPECT_FALSE(faults.hit(0xC1));
    // Several uses of one command, each counted from when it was set.
    faults.set_on_use(0xC1, 2);
    // Adds to the setting before it rather than replacing it: uses 2 and 3 both fault.
    faults.set_on_use(0xC1, 3);
    std::vector<bool> twice;
    for (int use = 0; use < 4; ++use) twice.push_back(faults.hit(0xC1));
    EXPECT_EQ(twice, (std::vector<bool>{false, true, true, false}));
    faults.set(0x45, false);
    EXPECT_FALSE(faults.hit(0x45));
    // A command that was never set is not faulted.
    EXPECT_FALSE(faults.hit(0x21));
}

TEST(SimConfig, ChannelsClocksAndTheChipsetSmbus) {
    const auto config = parse_config(
        "smbus=2F:A0:1234:AABB/28:50,echo=28/2A,enable_echo=none,smbus_done=11,"
        "clock=28:3/29:0:75,chipset=A0:10:01/52,chipset_fail=read_byte:once/scan:always/any:3");
    ASSERT_TRUE(config);
    ASSERT_EQ(config->smbus.size(), 2u);
    EXPECT_TRUE(config->smbus[0].wide) << "four address digits: two-byte offsets";
    EXPECT_EQ(config->smbus[0].contents.address, 0x1234);
    EXPECT_FALSE(config->smbus[1].wide);
    EXPECT_EQ(config->echo, (std::set<std::uint8_t>{0x28, 0x2A}));
    // none gives a set that is present but empty, which differs from leaving the key out: without
    // echo= the optional is empty and every channel echoes.
    EXPECT_EQ(config->enable_echo, std::set<std::uint8_t>{});
    EXPECT_EQ(config->smbus_done, 11u);
    // The second number is 0 when left out.
    EXPECT_EQ(config->clock.at(0x28), (std::pair<std::uint8_t, std::uint8_t>{3, 0}));
    EXPECT_EQ(config->clock.at(0x29), (std::pair<std::uint8_t, std::uint8_t>{0, 75}));
    ASSERT_EQ(config->chipset.size(), 2u);
    EXPECT_EQ(config->chipset[0].slave, 0xA0);
    EXPECT_EQ(config->chipset[0].contents.bytes, std::vector<std::uint8_t>{0x01});
    // Request names become the driver's function numbers, and once becomes a count of 1. The name
    // any is kept under 0.
    EXPECT_EQ(config->chipset_fail.at(0xBA4), 1u);
    EXPECT_EQ(config->chipset_fail.at(0xB9F), sim::ec::FAIL_ALWAYS);
    EXPECT_EQ(config->chipset_fail.at(0), 3u);
    // never is stored as 0.
    EXPECT_EQ(parse_config("smbus_done=never")->smbus_done, 0u);
    EXPECT_FALSE(parse_config("")->echo) << "every channel echoes";
    // A channel's address takes two or four digits, so three and five are refused. Clock 0 needs
    // its second number and clock 1 may not have one; 4 is out of range.
    for (const char* text :
         {"smbus=28:50:123:AA", "smbus=28:50:10000:AA", "echo=", "echo=28/xx", "smbus_done=x",
          "clock=28", "clock=28:4", "clock=28:0", "clock=28:1:10", "chipset=", "chipset=A0:10",
          "chipset_fail=read_byte", "chipset_fail=sometimes:once", "chipset_fail=scan:often"}) {
        EXPECT_FALSE(parse_config(text)) << text;
    }
}

}  // namespace
}  // namespace boardlib_test
