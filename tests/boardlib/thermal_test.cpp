// Thermal protection through the public exports on every controller generation: one zone of
// the caller's array, HW RAM 0x8D + 4 x zone or the thermal-protection requests, the commit.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "boardlib/core/status.h"
#include "tests/boardlib/controller_faults.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;
using sim::ec::W;
using Zones = std::array<TaviThermalProtectionConfig, 4>;

class ThermalProtection : public OnEveryGeneration {};

TEST_P(ThermalProtection, ArgumentsAreCheckedBeforeAnyTraffic) {
    auto& ec = board();
    Zones zones{};
    zones[2] = {1, 2, 69, 60};
    struct Case {
        const char* what;
        std::uint32_t zone;
        TaviThermalProtectionConfig* array;
        std::uint32_t status;
    };
    const Case cases[] = {
        {"null array", 0, nullptr, EAPI_STATUS_INVALID_PARAMETER},
        {"zone 4", 4, zones.data(), EAPI_STATUS_UNSUPPORTED},
        {"send temperature 69", 2, zones.data(), EAPI_STATUS_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TaviEC_ThermalProtectionSetConfigStruct(c.zone, c.array), c.status) << c.what;
        if (c.zone != 2) {
            EXPECT_EQ(TaviEC_ThermalProtectionGetConfigStruct(c.zone, c.array), c.status) << c.what;
        }
    }
    // Each field is one controller byte: larger values are refused, not cut to their low byte.
    const TaviThermalProtectionConfig too_large[] = {
        {256, 1, 80, 60}, {1, 256, 80, 60}, {1, 1, 300, 60}, {1, 1, 80, 256}};
    for (const auto& zone : too_large) {
        zones[1] = zone;
        EXPECT_EQ(TaviEC_ThermalProtectionSetConfigStruct(1, zones.data()),
                  EAPI_STATUS_INVALID_PARAMETER);
    }
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
    zones[2].dwSendEventTemperature = 70;
    EXPECT_EQ(TaviEC_ThermalProtectionSetConfigStruct(2, zones.data()), EAPI_STATUS_SUCCESS);
}

TEST_P(ThermalProtection, SetTurnsTheSourceOffWritesTheZoneTurnsItBackOnAndCommits) {
    auto& ec = board("hw=95:05060708");
    Zones zones{};
    zones[2] = {0x03, 0x01, 0x5A, 0x50};
    ASSERT_EQ(TaviEC_ThermalProtectionSetConfigStruct(2, zones.data()), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.commits(), std::vector<std::uint8_t>{16});
    EXPECT_EQ(ec.hw_ram(0x95), 0x03);
    EXPECT_EQ(ec.hw_ram(0x96), 0x01);
    EXPECT_EQ(ec.hw_ram(0x97), 0x5A);
    EXPECT_EQ(ec.hw_ram(0x98), 0x50);
    if (mailbox_tables()) {
        // Each step reads the zone and writes its four bytes back with one of them changed.
        std::vector<std::vector<std::uint32_t>> written;
        for (const auto& rq : mailbox_requests(ec.operations())) {
            if (rq.command != 0x45) continue;
            written.push_back(
                {rq.registers.at(3), rq.registers.at(4), rq.registers.at(5), rq.registers.at(6)});
        }
        EXPECT_EQ(written, (std::vector<std::vector<std::uint32_t>>{{0x00, 0x06, 0x07, 0x08},
                                                                    {0x00, 0x06, 0x5A, 0x08},
                                                                    {0x00, 0x06, 0x5A, 0x50},
                                                                    {0x00, 0x01, 0x5A, 0x50},
                                                                    {0x03, 0x01, 0x5A, 0x50}}));
        return;
    }
    // Index port: HW-RAM writes 0x95 (source off), 0x97, 0x98, 0x96, 0x95, then commit 16.
    std::vector<sim::ec::PortOp> steps;
    const auto ops = ec.operations();
    for (std::size_t i = 0; i + 2 < ops.size(); ++i) {
        if (ops[i] == W(0x29A, 0x89)) steps.insert(steps.end(), {ops[i + 1], ops[i + 2]});
        if (ops[i] == W(0x29A, 0x91)) steps.insert(steps.end(), {ops[i], ops[i + 1]});
    }
    EXPECT_EQ(steps, (std::vector<sim::ec::PortOp>{W(0x299, 0x95), W(0x299, 0x00), W(0x299, 0x97),
                                                   W(0x299, 0x5A), W(0x299, 0x98), W(0x299, 0x50),
                                                   W(0x299, 0x96), W(0x299, 0x01), W(0x299, 0x95),
                                                   W(0x299, 0x03), W(0x29A, 0x91), W(0x299, 16)}))
        << describe(ops);
}

TEST_P(ThermalProtection, GetFillsOnlyTheZonesElement) {
    board("hw=91:11223344");
    Zones zones{};
    for (auto& zone : zones) zone = {0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_EQ(TaviEC_ThermalProtectionGetConfigStruct(1, zones.data()), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(zones[1].dwSource, 0x11u);
    EXPECT_EQ(zones[1].dwEventType, 0x22u);
    EXPECT_EQ(zones[1].dwSendEventTemperature, 0x33u);
    EXPECT_EQ(zones[1].dwClearEventTemperature, 0x44u);
    for (const unsigned other : {0u, 2u, 3u}) EXPECT_EQ(zones[other].dwSource, 0xEEu) << other;
}

TEST_P(ThermalProtection, FailingStepIsReportedAndNothingIsCommitted) {
    auto& ec = board(mailbox_tables() ? "refuse=45" : "");
    if (!mailbox_tables()) ec.set_fault(sim::ec::Fault::Busy);
    Zones zones{};
    zones[0] = {1, 1, 90, 80};
    EXPECT_EQ(TaviEC_ThermalProtectionSetConfigStruct(0, zones.data()), EAPI_STATUS_ERROR);
    EXPECT_TRUE(ec.commits().empty());
    EXPECT_EQ(TaviEC_ThermalProtectionGetConfigStruct(0, zones.data()),
              mailbox_tables() ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR);
}

TEST_P(ThermalProtection, RefusedCommitIsAnError) {
    board("fault=refuse_commit");
    Zones zones{};
    zones[3] = {1, 1, 90, 80};
    EXPECT_EQ(TaviEC_ThermalProtectionSetConfigStruct(3, zones.data()), EAPI_STATUS_ERROR);
}

// A set that fails part-way puts the zone back as it was: zone 2, which watched source 2 and
// raised its event at 95 degrees, still does, and nothing is committed. The failures come at
// the second field write (a refused thermal-protection write, or a HW-RAM write command the
// controller does not take) and at the commit.
TEST_P(ThermalProtection, SetThatFailsPartWayLeavesTheZoneAsItWas) {
    enum class Failure { SecondFieldWrite, Commit };
    for (const Failure failure : {Failure::SecondFieldWrite, Failure::Commit}) {
        const bool at_commit = failure == Failure::Commit;
        auto& ec = board(std::string("hw=95:02015F50") + (at_commit ? ",fault=refuse_commit" : ""));
        if (!at_commit && mailbox_tables()) ec.refuse_mailbox_command_on_use(0x45, 2);
        if (!at_commit && !mailbox_tables()) ec.reject_command_on_use(0x89, 2);
        Zones zones{};
        zones[2] = {0x03, 0x01, 0x5A, 0x50};
        EXPECT_EQ(TaviEC_ThermalProtectionSetConfigStruct(2, zones.data()), EAPI_STATUS_ERROR);
        const std::vector<std::uint8_t> zone{ec.hw_ram(0x95), ec.hw_ram(0x96), ec.hw_ram(0x97),
                                             ec.hw_ram(0x98)};
        EXPECT_EQ(zone, (std::vector<std::uint8_t>{0x02, 0x01, 0x5F, 0x50})) << at_commit;
        EXPECT_TRUE(ec.commits().empty());
        reset_library();
    }
}

INSTANTIATE_ON_EVERY_GENERATION(ThermalProtection);

// Zone 2 as a set that fails finds it, and the set's own failure: a refused thermal-protection
// write, or a HW-RAM write the controller does not take, at the second field.
constexpr const char* kZoneTwo = "hw=95:02015F50";
const std::vector<std::uint8_t> kZoneTwoBefore{0x02, 0x01, 0x5F, 0x50};

std::vector<std::uint8_t> zone_two(const sim::ec::Controller& ec) {
    return {ec.hw_ram(0x95), ec.hw_ram(0x96), ec.hw_ram(0x97), ec.hw_ram(0x98)};
}

std::uint32_t set_zone_two() {
    Zones zones{};
    zones[2] = {0x03, 0x01, 0x5A, 0x50};
    return TaviEC_ThermalProtectionSetConfigStruct(2, zones.data());
}

class ThermalProtectionSecondFault : public ThermalProtection {
  protected:
    sim::ec::Controller& failing_board() {
        auto& ec = board(kZoneTwo);
        fail_on_use(ec, 2);
        return ec;
    }
    void fail_on_use(sim::ec::Controller& ec, unsigned nth) {
        if (mailbox_tables()) {
            ec.refuse_mailbox_command_on_use(0x45, nth);
        } else {
            ec.reject_command_on_use(0x89, nth);
        }
    }
};

// One fault at any use of any command of a set: the set succeeds with the zone as asked, or
// fails with the zone as it was, committed so when a commit may have been taken.
ChangeSweep zone_two_sweep(const std::function<sim::ec::Controller&()>& fresh_board) {
    return {fresh_board, set_zone_two, hw_ram_state([](const HwRam& hw) {
                return std::vector<std::uint8_t>(hw.begin() + 0x95, hw.begin() + 0x99);
            })};
}

TEST_P(ThermalProtectionSecondFault, SetIsWholeOrPutsTheZoneBack) {
    const unsigned failed = change_under_every_fault(
        zone_two_sweep([&]() -> sim::ec::Controller& { return board(kZoneTwo); }));
    EXPECT_GT(failed, 0u);
}

// The same when the controller takes one commit and refuses every later one: a set whose commit
// was taken though it failed cannot store the zone as it was again, and says so.
TEST_P(ThermalProtectionSecondFault, PutBackWhoseCommitIsRefusedIsReportedSo) {
    auto sweep = zone_two_sweep([&]() -> sim::ec::Controller& { return board(kZoneTwo); });
    sweep.second_fault = [](sim::ec::Controller& ec) { ec.refuse_commits_after(1); };
    change_under_every_fault(sweep);
}

// A second fault that meets the put-back of a failed set, whatever command fails at whatever
// use, is mended by the next write-back: the set fails and the zone reads as before.
TEST_P(ThermalProtectionSecondFault, RestoreIsRepeatedUntilTheZoneReadsAsBefore) {
    auto& first = failing_board();
    ASSERT_EQ(set_zone_two(), EAPI_STATUS_ERROR);
    const auto operations = first.operations();
    for (const auto& fault : faults_of_every_command(operations)) {
        for (unsigned nth = 1; nth <= uses_of(operations, fault); ++nth) {
            reset_library();
            auto& ec = failing_board();
            inject_on_use(ec, fault, nth);
            EXPECT_EQ(set_zone_two(), EAPI_STATUS_ERROR) << to_string(fault) << " at use " << nth;
            EXPECT_EQ(zone_two(ec), kZoneTwoBefore) << to_string(fault) << " at use " << nth;
            EXPECT_TRUE(ec.commits().empty());
        }
    }
}

// A controller that keeps failing the zone's writes leaves it changed: the status says so.
TEST_P(ThermalProtectionSecondFault, ZoneThatCannotBePutBackIsReportedSo) {
    auto& ec = failing_board();
    for (unsigned nth = 3; nth < 64; ++nth) fail_on_use(ec, nth);
    EXPECT_EQ(set_zone_two(), EAPI_STATUS_WRITE_ERROR);
    EXPECT_NE(zone_two(ec), kZoneTwoBefore);
    EXPECT_TRUE(ec.commits().empty());
}

INSTANTIATE_ON_EVERY_GENERATION(ThermalProtectionSecondFault);

}  // namespace
}  // namespace boardlib_test
