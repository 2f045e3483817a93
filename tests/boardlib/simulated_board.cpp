/*
 * Gives each test a fresh simulated controller and a library that has forgotten the previous test,
 * and turns the recorded port traffic into something a test can compare. Tests share the library's
 * process-wide state, the KELVRA_EC_SIM variable and the installed controller, so the order is
 * reset, install, open or initialise, then reset again before the controller is discarded. The
 * trace helpers work only on the operations passed to them and touch none of that state.
 */
#include "tests/boardlib/simulated_board.h"

#include <cstdlib>
#include <optional>

#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_open.h"
#include "boardlib/ec_smbus/ec_smbus_state.h"
#include "boardlib/i2c/i2c_state.h"
#include "boardlib/lifecycle/ec_table.h"
#include "boardlib/watchdog/watchdog_state.h"
#include "sim/ec/sim_registry.h"

namespace boardlib_test {

using boardlib::core::state;

void reset_library() {
    auto& s = state();
    // Uninitialising comes before the device is closed and the fields are overwritten; its status
    // is ignored because the flag is forced to 0 next.
    if (s.lib_initialised.load() == 1) EApiLibUnInitialize();
    s.lib_initialised.store(0);
    boardlib::driver::close_device();
    s.pec_ctrl.reset();
    s.chip_type = boardlib::core::CHIP_TYPE_MAILBOX;
    s.dynamic_table = 0;
    s.ite_mailbox = 0;
    s.driver_exchange = {};
    s.ec_mutex_core = nullptr;
    s.ec_mutex_interface = nullptr;
    s.ec_mutex_sb_smbus = nullptr;
    s.ec_mutex_watchdog = nullptr;
    auto& watchdog = boardlib::watchdog::watchdog_state();
    watchdog.wdog_event_type = boardlib::watchdog::WDOG_EVENT_RST;
    watchdog.event_callback.store(nullptr);
    watchdog.event_callback_ex.store(nullptr);
    boardlib::ec_smbus::ec_smbus_state() = {};
    boardlib::i2c::i2c_state() = {};
}

sim::ec::Controller& install_controller(const std::string& configuration) {
    ::setenv("KELVRA_EC_SIM", configuration.c_str(), 1);
    return sim::ec::install(configuration);
}

void open_device(std::uint32_t dynamic_table, std::uint32_t ite_mailbox) {
    // A failed open leaves only this function, with the flags unset; the calling test carries on
    // unless it checks for the failure.
    ASSERT_TRUE(boardlib::driver::ECLib_InitDrvLayer());
    state().dynamic_table = dynamic_table;
    state().ite_mailbox = ite_mailbox;
}

std::vector<sim::ec::PortOp> on_ports(const std::vector<sim::ec::PortOp>& operations,
                                      std::initializer_list<std::uint16_t> ports) {
    std::vector<sim::ec::PortOp> selected;
    for (const auto& op : operations) {
        for (const auto port : ports) {
            // A port listed twice would select its operations twice.
            if (op.port == port) selected.push_back(op);
        }
    }
    return selected;
}

std::vector<std::uint32_t> writes_to_mailbox_register(
    const std::vector<sim::ec::PortOp>& operations, std::uint8_t reg) {
    using sim::ec::PortOp;
    constexpr std::uint16_t kIndexPort = 0x29E;
    constexpr std::uint16_t kDataPort = 0x29F;
    std::vector<std::uint32_t> values;
    // Only a select directly followed by its data write counts, so any operation between them
    // hides the value. Writing the bound as i + 1 keeps an empty trace from wrapping the unsigned
    // size.
    for (std::size_t i = 0; i + 1 < operations.size(); ++i) {
        const PortOp& select = operations[i];
        const PortOp& data = operations[i + 1];
        if (select == sim::ec::W(kIndexPort, reg) && data.kind == PortOp::Kind::Write &&
            data.port == kDataPort) {
            values.push_back(data.value);
        }
    }
    return values;
}

std::vector<MailboxRequest> mailbox_requests(const std::vector<sim::ec::PortOp>& operations) {
    using sim::ec::PortOp;
    constexpr std::uint16_t kCommandPort = 0x29A;
    constexpr std::uint16_t kEcDataPort = 0x299;
    constexpr std::uint16_t kIndexPort = 0x29E;
    constexpr std::uint16_t kDataPort = 0x29F;
    std::vector<MailboxRequest> requests;
    MailboxRequest pending;
    std::optional<std::uint8_t> by_port, by_command;
    auto write_register = [&](std::uint8_t reg, std::uint32_t value) {
        // A non-zero value in register 0 closes the request, while a zero there is ignored.
        // Writing 3 then 0x5A, and 0 then 0x45, on the index and data ports gives command 0x45
        // with register 3 holding 0x5A. Registers written after the last command are dropped.
        if (reg == 0 && value != 0) {
            pending.command = static_cast<std::uint8_t>(value);
            requests.push_back(pending);
            pending = MailboxRequest{};
        } else if (reg != 0) {
            pending.registers[reg] = value;
        }
    };
    for (const PortOp& op : operations) {
        const bool write = op.kind == PortOp::Kind::Write;
        if (write && op.port == kIndexPort) {
            by_port = static_cast<std::uint8_t>(op.value);
            continue;
        }
        if (write && op.port == kDataPort && by_port) write_register(*by_port, op.value);
        // A select serves one data access, and a read uses it up too.
        if (op.port == kDataPort) by_port.reset();
        if (write && op.port == kCommandPort) {
            // Any new command ends the previous selection, so the operand of a command outside
            // 0x50 to 0x7F is not mistaken for a register value. Command 0x53 selects register 3.
            by_command.reset();
            if (op.value >= 0x50 && op.value < 0x80) {
                by_command = static_cast<std::uint8_t>(op.value - 0x50);
            }
        } else if (write && op.port == kEcDataPort && by_command) {
            write_register(*by_command, op.value);
            by_command.reset();
        }
    }
    return requests;
}

std::string describe(const std::vector<sim::ec::PortOp>& operations) {
    std::string text;
    for (const auto& op : operations) text += sim::ec::to_string(op) + "\n";
    return text;
}

sim::ec::Controller& initialised_board(const BoardGeneration& generation,
                                       const std::string& settings) {
    std::string configuration = generation.configuration;
    if (!settings.empty()) configuration += "," + settings;
    auto& ec = install_controller(configuration);
    // An ASSERT cannot be used in a function that returns a value, so a failed initialisation is
    // recorded and the test goes on.
    EXPECT_EQ(EApiLibInitialize(), 0u) << configuration;
    ec.clear_trace();
    return ec;
}

std::vector<BoardGeneration> generations_with_mailbox_tables(bool mailbox_tables) {
    std::vector<BoardGeneration> generations;
    for (const auto& generation : kEveryGeneration) {
        if (generation.mailbox_tables == mailbox_tables) generations.push_back(generation);
    }
    return generations;
}

std::string generation_name(const ::testing::TestParamInfo<BoardGeneration>& info) {
    return info.param.name;
}

void SimulatedBoard::TearDown() {
    // The reset closes the device while its controller is still installed.
    reset_library();
    ::unsetenv("KELVRA_EC_SIM");
    sim::ec::discard();
}

}  // namespace boardlib_test
