// The device-node back end: opening neither creates nor changes anything, a missing node fails
// the open, and several openers may hold the node at once (the export mutex serialises them).

#include "boardlib/driver/device_node.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "boardlib/driver/driver_contract.h"
#include "boardlib/driver/interrupt_listing.h"
#include "tests/support/temp_folder.h"

namespace boardlib_test {
namespace {

using boardlib::driver::DriverExchange;
using boardlib::driver::IOCTL_READ_PORT_BYTE;
using boardlib::driver::open_device_node;

TEST(DeviceNode, MissingNodeFailsTheOpenAndCreatesNothing) {
    // The folder is created for this test, so no VyrEC exists in it beforehand. The second check
    // catches an open that uses a create flag, which would leave an empty file behind even if it
    // went on to fail.
    test_support::TempFolder folder;
    const auto path = folder / "VyrEC";
    EXPECT_EQ(open_device_node(path.string()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DeviceNode, SeveralOpenersHoldTheNodeAtOnceAndARefusedRequestFailsHarmlessly) {
    test_support::TempFolder folder;
    // A plain file stands in for the node: it opens, but takes no control codes.
    const auto path = folder.write_file("VyrEC", "contents");
    auto first = open_device_node(path.string());
    auto second = open_device_node(path.string());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // 0x1234 is a marker: the refused request below has to leave io_result as the caller set it,
    // so a failure cannot pass for a port value.
    DriverExchange exchange{0x29A, 0x1234, 0};
    EXPECT_FALSE(first->control(IOCTL_READ_PORT_BYTE, &exchange, sizeof exchange, sizeof exchange));
    EXPECT_EQ(exchange.io_result, 0x1234u);
    // Both openers are closed before the file is read back, so the comparison also covers whatever
    // closing might write.
    first.reset();
    second.reset();
    EXPECT_EQ(folder.read_file("VyrEC"), "contents");
}

// The driver module's version as the kernel publishes it: four decimal numbers and dots.
TEST(DeviceNode, DriverVersionTextOfFourNumbers) {
    test_support::TempFolder folder;
    struct Case {
        const char* text;
        bool valid;
        std::array<std::uint32_t, 4> parts;
    };
    // The valid rows cover text with and without the final newline and a part above 65535, which
    // 16 bits would cut. The others have too few or too many numbers, an empty part, or other text
    // in or after the version.
    const Case cases[] = {
        {"2.1.13.5\n", true, {2, 1, 13, 5}},
        {"10.0.300.70000", true, {10, 0, 300, 70000}},
        {"2.1.13", false, {}},
        {"2.1.13.5.6", false, {}},
        {"2.1.x.5", false, {}},
        {"", false, {}},
        {"2..13.5", false, {}},
        {"2.1.13.5 beta", false, {}},
    };
    for (const auto& c : cases) {
        const auto path = folder.write_file("version", c.text);
        // The nines show a partial result: "2.1.x.5" has two readable numbers before the bad one,
        // yet parts has to stay 9, 9, 9, 9 and not become 2, 1, 9, 9.
        const std::array<std::uint32_t, 4> untouched{9, 9, 9, 9};
        std::array<std::uint32_t, 4> parts = untouched;
        EXPECT_EQ(boardlib::driver::read_module_version(path.string(), parts), c.valid) << c.text;
        EXPECT_EQ(parts, c.valid ? c.parts : untouched) << c.text;
    }
    std::array<std::uint32_t, 4> parts{};
    EXPECT_FALSE(boardlib::driver::read_module_version((folder / "missing").string(), parts));
}

TEST(DeviceNode, ControllerInterruptIsTheFirstWhoseHandlerStartsWithTheHardwareId) {
    struct Case {
        const char* listing;
        std::optional<std::uint32_t> irq;
    };
    const char* header = "            CPU0       CPU1\n";
    const Case cases[] = {
        {"   9:   0   0  IO-APIC    9-fasteoi   acpi, vyr_ec\n", 9},
        {"  11:   5   0  IO-APIC   11-edge      vyr_ec_board\n", 11},      // more characters match
        {"  11:   5   0  IO-APIC   11-edge      VYR_EC\n", std::nullopt},  // case counts
        {"  10:   1   0  IO-APIC   10-edge      i8042\n"
         " 201:   1   0  PCI-MSI   vyr_ec\n"
         " 202:   1   0  PCI-MSI   vyr_ec\n",
         201},
        {"NMI:   0   0   Non-maskable interrupts vyr_ec\n", std::nullopt},  // not a number
        {"  12:   1   0  IO-APIC   12-edge      xvyr_ec\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // The CPU header goes in front of each row, so the parser has to pass over a line without
        // an interrupt number, even when the rest of the listing is empty.
        const std::string listing = std::string(header) + c.listing;
        EXPECT_EQ(boardlib::driver::controller_interrupt_in(listing), c.irq) << c.listing;
    }
}

TEST(DeviceNode, InterruptNumberComesFromTheListingOfTheSystem) {
    test_support::TempFolder folder;
    const auto node = folder.write_file("VyrEC", "");
    const auto listing = folder.write_file("interrupts", "  7:  3  IO-APIC  7-edge  vyr_ec\n");
    std::uint32_t irq = 99;
    auto device = open_device_node(node.string(), listing.string());
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->interrupt_number(irq));
    EXPECT_EQ(irq, 7u);
    // Set back to 99 because the first device left 7 here; otherwise an untouched value could not
    // be told from a fresh 7.
    irq = 99;
    // The node still opens without its listing. The missing file shows when the number is asked
    // for, as a false result.
    device = open_device_node(node.string(), (folder / "missing").string());
    EXPECT_FALSE(device->interrupt_number(irq));
    EXPECT_EQ(irq, 99u);
}

}  // namespace
}  // namespace boardlib_test
