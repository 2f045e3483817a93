/*
 * Checks how settings text becomes a Config, where each line is a key, an equals sign and a value.
 * Most tests pass a string straight to parse_config; load_config is tried with a missing path, a
 * real file and a folder. The common rule is that bad or absent input raises no error: the default
 * stays, and the good lines around it still count.
 */
#include "platform/config.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace {

using namespace std::string_literals;

// Ports and drives have no default and come back empty, while the other keys keep a built-in
// value.
TEST(Config, DefaultsWithoutAFile) {
    const platform::Config config = platform::load_config("/nonexistent/zemtest.conf");
    EXPECT_FALSE(config.com_device(2));
    EXPECT_FALSE(config.drive_folder('D'));
    EXPECT_EQ(config.keyboard, "onboard");
    EXPECT_TRUE(config.spreadsheet);
    EXPECT_EQ(config.parport, "/dev/parport0");
    EXPECT_EQ(config.poweroff, "");
}

TEST(Config, ReadsEveryKey) {
    // The lines mix upper and lower case keys, spaces, tabs and a carriage return before the line
    // end, none of which may reach the stored value.
    const platform::Config config = platform::parse_config(
        "# test set\n"
        "COM2 = /dev/ttyS1\n"
        "COM3=/dev/ttyS2\r\n"
        "  com4\t=  /dev/pts/7  \n"
        "drive.D = /srv/zem/d\n"
        "drive.e = usb\n"
        "keyboard = onboard --size 800x300\n"
        "spreadsheet = no\n"
        "parport = /dev/parport1\n"
        "PowerOff = systemctl poweroff\n");
    EXPECT_EQ(config.com_device(2), "/dev/ttyS1");
    EXPECT_EQ(config.com_device(3), "/dev/ttyS2");
    EXPECT_EQ(config.com_device(4), "/dev/pts/7");
    // Drive letters match in either case, both in the file and in the lookup.
    EXPECT_EQ(config.drive_folder('d'), "/srv/zem/d");
    EXPECT_EQ(config.drive_folder('E'), "usb");
    EXPECT_EQ(config.keyboard, "onboard --size 800x300");
    EXPECT_FALSE(config.spreadsheet);
    EXPECT_EQ(config.parport, "/dev/parport1");
    EXPECT_EQ(config.poweroff, "systemctl poweroff");
}

TEST(Config, DamagedLinesLeaveTheDefaults) {
    // The s suffix is needed because a plain literal would end at the first NUL, and the lines
    // after it would never be tested.
    const std::string text =
        "COM2 /dev/ttyS1\n"   // no "="
        "COM0 = /dev/null\n"  // no such port
        "COM256 = /dev/null\n"
        "COMX = /dev/null\n"
        "drive.DD = /x\n"
        "drive.1 = /x\n"
        "spreadsheet = maybe\n"
        "parport =\n"
        "COM4 = /dev/tty\0S3\n"s  // NUL inside
        "\xFF\xFE\x00\x01 binary\n"s
        "= lonely value\n"
        "# keyboard = xvkbd\n"
        "COM3 = /dev/ttyS2";  // last line without end
    const platform::Config config = platform::parse_config(text);
    // Only the final COM3 line survives, which also shows that damage further up does not stop the
    // reading.
    EXPECT_EQ(config.com_devices.size(), 1u);
    EXPECT_EQ(config.com_device(3), "/dev/ttyS2");
    EXPECT_TRUE(config.drive_folders.empty());
    EXPECT_TRUE(config.spreadsheet);
    EXPECT_EQ(config.parport, "/dev/parport0");
    EXPECT_EQ(config.keyboard, "onboard");
}

// Keys differing only in case are the same key, so the later line replaces the earlier one.
TEST(Config, LastLineOfAKeyCounts) {
    const platform::Config config =
        platform::parse_config("spreadsheet = no\nSPREADSHEET = Yes\nCOM2 = a\ncom2 = b\n");
    EXPECT_TRUE(config.spreadsheet);
    EXPECT_EQ(config.com_device(2), "b");
}

TEST(Config, LoadsTheFile) {
    test_support::TempFolder folder;
    test_support::write_bytes(folder / "zemtest.conf", "COM4 = /dev/ttyUSB0\n");
    EXPECT_EQ(platform::load_config(folder / "zemtest.conf").com_device(4), "/dev/ttyUSB0");
    // A folder in place of the file reads as no file.
    EXPECT_TRUE(platform::load_config(folder.path()).com_devices.empty());
}

}  // namespace
