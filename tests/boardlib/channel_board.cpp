/*
 * Brings up a simulated board with the channels configured, and reduces a recorded list of port
 * operations to the parts that channel tests compare.
 */
#include "tests/boardlib/channel_board.h"

namespace boardlib_test {

sim::ec::Controller& OnChannelBoard::board(const std::string& settings) {
    std::string configuration = std::string(GetParam().configuration) + "," + kChannelItems;
    if (!settings.empty()) configuration += "," + settings;
    auto& ec = install_controller(configuration);
    EXPECT_EQ(EApiLibInitialize(), 0u) << configuration;
    // Drops whatever initialisation recorded, so the trace a test reads holds only its own calls.
    ec.clear_trace();
    return ec;
}

std::vector<std::uint32_t> index_command_data(const std::vector<sim::ec::PortOp>& operations,
                                              std::uint8_t command) {
    std::vector<std::uint32_t> data;
    // Written as i + 1 < size because size() - 1 would wrap on an empty trace. Only the write
    // right after the command counts, so a second data byte is not collected.
    for (std::size_t i = 0; i + 1 < operations.size(); ++i) {
        if (operations[i] == sim::ec::W(0x29A, command) &&
            operations[i + 1].kind == sim::ec::PortOp::Kind::Write &&
            operations[i + 1].port == 0x299) {
            data.push_back(operations[i + 1].value);
        }
    }
    return data;
}

std::vector<sim::ec::PortOp> chipset_requests(const std::vector<sim::ec::PortOp>& operations) {
    std::vector<sim::ec::PortOp> requests;
    for (const auto& op : operations) {
        if (op.kind == sim::ec::PortOp::Kind::Smbus) requests.push_back(op);
    }
    return requests;
}

}  // namespace boardlib_test
