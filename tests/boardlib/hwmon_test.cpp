// The hardware monitor: temperatures, voltages, fans and current through EApiBoardGetValue, and
// the presence queries, on every controller generation.

#include <gtest/gtest.h>

#include <string>

#include "boardlib/core/status.h"
#include "tests/boardlib/controller_faults.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

constexpr std::uint32_t kCpuTemperature = 0x20000;
constexpr std::uint32_t kChipsetTemperature = 0x20001;
constexpr std::uint32_t kSystemTemperature = 0x20002;
constexpr std::uint32_t kVbat = 0x21010;
constexpr std::uint32_t kCpuFan = 0x22000;
constexpr std::uint32_t kSystemFan = 0x22001;
constexpr std::uint32_t kCurrent = 0x23000;

std::uint32_t value_of(std::uint32_t id) {
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(EApiBoardGetValue(id, &value), EAPI_STATUS_SUCCESS) << std::hex << id;
    return value;
}

std::uint32_t present(std::uint32_t id) {
    std::uint32_t answer = 0xDEADBEEF;
    EXPECT_EQ(EApiHWMGetCaps(id, &answer), EAPI_STATUS_SUCCESS) << std::hex << id;
    return answer;
}

class HardwareMonitor : public OnEveryGeneration {};

TEST_P(HardwareMonitor, TemperaturesAreWholeDegreesAndBytesFromEightyUpReadZero) {
    auto& ec = board("acpi=61:2D/64:7F/60:C8");
    EXPECT_EQ(value_of(kCpuTemperature), 45u);
    EXPECT_EQ(value_of(0x20010), 45u);  // every zone reads the same byte
    EXPECT_EQ(value_of(0x20032), value_of(kSystemTemperature));
    EXPECT_EQ(value_of(kChipsetTemperature), 127u);
    EXPECT_EQ(value_of(kSystemTemperature), 0u);
    ec.set_acpi_ram(0x61, 0x80);
    EXPECT_EQ(value_of(kCpuTemperature), 0u);
    ec.set_acpi_ram(0x61, 0x00);
    EXPECT_EQ(value_of(kCpuTemperature), 0u);
}

TEST_P(HardwareMonitor, VoltageIsTheFirstPresentDeviceOfItsTripleTimesItsFactor) {
    struct Case {
        const char* devices;
        const char* readings;
        std::uint32_t millivolts;
    };
    const Case cases[] = {
        {"51", "51:3FF", 6000},            // factor 2
        {"52", "52:200", 15010},           // factor 10 of 512 x 3000 / 1023 = 1501
        {"50/52", "50:3FF/52:200", 3000},  // 0x51 absent: 0x50, factor 1
        {"52/51", "51:155/52:3FF", 2000},  // table order: 0x51 before 0x52
        {"20", "50:3FF", 0},               // no device of the triple
    };
    for (const auto& c : cases) {
        board(std::string("devices=") + c.devices + ",adc=" + c.readings);
        EXPECT_EQ(value_of(kVbat), c.millivolts) << c.devices;
        EApiLibUnInitialize();
        reset_library();
    }
}

TEST_P(HardwareMonitor, FanSpeeds) {
    if (mailbox_tables()) {
        // A reading of 15000 or more is no speed: three tries, then 0.
        board("devices=80/81,tach=80:FFFF/81:FFFF;0BB8");
        EXPECT_EQ(value_of(kCpuFan), 0u);
        EXPECT_EQ(value_of(kSystemFan), 3000u);
    } else {
        // The fan's control byte picks the tachometer pair in ACPI RAM.
        auto& ec = board("hw=D2:20/E2:0C,acpi=72:0BB8/70:FFFF");
        EXPECT_EQ(value_of(kCpuFan), 3000u);
        ec.clear_trace();
        EXPECT_EQ(value_of(kSystemFan), 0u);
        for (const auto& op : ec.operations()) EXPECT_NE(op, sim::ec::W(0x29A, 0x80));
    }
    EXPECT_EQ(value_of(0x22002), 0u);
}

TEST_P(HardwareMonitor, CurrentIsTheVoltageOfAOverTheSenseResistance) {
    struct Case {
        const char* reading;
        std::uint32_t milliamperes;
    };
    const Case cases[] = {
        {"0155:0005:FD", 200000},  // 1.0 V over 0.005 ohm
        {"0155:0005:00", 200},     // over 5 ohm
        {"0155:0000:FD", 0},       // no resistance given
        {"0000:0005:FD", 0},
    };
    for (const auto& c : cases) {
        board(std::string("devices=74,current=") + c.reading);
        EXPECT_EQ(value_of(kCurrent), c.milliamperes) << c.reading;
        EApiLibUnInitialize();
        reset_library();
    }
    board("current=0155:0005:FD");  // the sensor is not on this board
    EXPECT_EQ(value_of(kCurrent), 0u);
}

// A reading whose controller access fails at any one use, whatever the command, is an error with
// the caller's value untouched, never a made-up 0 that passes for a reading; so is a presence
// query whose thermal zone cannot be read. A reading that does come is the board's own.
TEST_P(HardwareMonitor, ReadingThatFailsIsAnErrorNeverAValue) {
    const std::string settings =
        "acpi=60:2D,devices=50/74/80,adc=50:3FF,current=0155:0005:FD,tach=80:0BB8,"
        "hw=D2:10/B9:40,acpi=70:0BB8";
    struct Case {
        const char* what;
        std::uint32_t (*call)(std::uint32_t* answer);
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"system temperature",
         [](std::uint32_t* v) { return EApiBoardGetValue(kSystemTemperature, v); }, 45},
        {"battery voltage", [](std::uint32_t* v) { return EApiBoardGetValue(kVbat, v); }, 3000},
        {"CPU fan", [](std::uint32_t* v) { return EApiBoardGetValue(kCpuFan, v); }, 3000},
        {"current", [](std::uint32_t* v) { return EApiBoardGetValue(kCurrent, v); }, 200000},
        {"CPU temperature of zone 1 present",
         [](std::uint32_t* v) { return EApiHWMGetCaps(0x20010, v); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto checked = [&](sim::ec::Controller&) {
            std::uint32_t answer = 0xDEADBEEF;
            const auto status = c.call(&answer);
            return read_result(status, EAPI_STATUS_ERROR, answer, c.expected, 0xDEADBEEFu);
        };
        auto& healthy = board(settings);
        ASSERT_EQ(checked(healthy).wrong, "");
        const auto faults = faults_of_every_command(healthy.operations());
        reset_library();
        const unsigned failed = fault_at_every_use(
            [&]() -> sim::ec::Controller& { return board(settings); }, faults, checked);
        EXPECT_GT(failed, 0u);
    }
}

TEST_P(HardwareMonitor, PresenceFollowsTheItemTableAndTheThermalZones) {
    // Zone 1's record says CPU (bits 7-5 = 010), zone 0's system (001).
    board("devices=52/74/81/21/24,hw=B3:20/B9:40");
    EXPECT_EQ(present(kVbat), 1u);
    EXPECT_EQ(present(0x21004), 0u);
    EXPECT_EQ(present(kCpuFan), 0u);
    EXPECT_EQ(present(kSystemFan), 1u);
    EXPECT_EQ(present(kCurrent), 1u);
    EXPECT_EQ(present(0x20010), 1u);
    EXPECT_EQ(present(0x20011), 0u);
    EXPECT_EQ(present(0x20002), 1u);
    EXPECT_EQ(present(0x20000), 0u);
    EXPECT_EQ(present(0x20032), 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(EApiHWMGetFanCount(&count), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(count, 2u);

    std::uint32_t answer = 7;
    for (const std::uint32_t id :
         {0x20003u, 0x20040u, 0x21005u, 0x21034u, 0x22003u, 0x23001u, 0u, 0x10000u}) {
        EXPECT_EQ(EApiHWMGetCaps(id, &answer), EAPI_STATUS_UNSUPPORTED) << std::hex << id;
    }
    EXPECT_EQ(answer, 7u);
    EXPECT_EQ(EApiHWMGetCaps(kVbat, nullptr), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(EApiHWMGetFanCount(nullptr), EAPI_STATUS_INVALID_PARAMETER);
}

TEST_P(HardwareMonitor, ThermalZoneRecordLongerThanSixBytesIsTakenOnlyAsFarAsItsByteThree) {
    auto& ec = board();
    ec.on_mailbox_command(0x42, [](std::array<std::uint8_t, 48>& r) -> std::uint8_t {
        for (std::size_t i = 3; i < 47; ++i) r[i] = 0x40;
        r[47] = 42;  // the most the data registers hold after the two leading bytes
        return 1;
    });
    ec.set_hw_ram(0xB3, 0x40);
    EXPECT_EQ(present(0x20000), 1u);
}

INSTANTIATE_ON_EVERY_GENERATION(HardwareMonitor);

}  // namespace
}  // namespace boardlib_test
