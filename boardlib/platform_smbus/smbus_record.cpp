#include "boardlib/platform_smbus/smbus_record.h"

#include <algorithm>

#include "boardlib/core/library_state.h"

namespace boardlib::platform_smbus {

namespace {

SmbusRecordArea& record_area() {
    static auto* instance = new SmbusRecordArea();
    return *instance;
}

}  // namespace

driver::SMBusTransfer& smbus_record() {
    return record_area().transfer;
}

void prepare(std::uint8_t address, bool command_used, std::uint8_t command, std::uint8_t data,
             std::uint32_t length) {
    auto& record = smbus_record();
    record.errCode = 0;
    record.commandUsed = command_used ? 1 : 0;
    record.length = length;
    record.address = address;
    record.command = command_used ? command : 0;
    record.data = data;
}

bool smbus_request(std::uint32_t code, std::uint32_t data_bytes) {
    auto& s = core::state();
    auto& area = record_area();
    const std::uint32_t size = SMBUS_RECORD_HEADER + std::min(data_bytes, SMBUS_BLOCK_BYTES);
    area.transfer.errCode = 0;
    bool carried_out = false;
    {
        core::MutexHold hold(s.ec_mutex_sb_smbus);
        if (s.ex_g_hTaviEC) carried_out = s.ex_g_hTaviEC->control(code, &area, size, size);
    }
    return carried_out && area.transfer.errCode == 0;
}

}  // namespace boardlib::platform_smbus
