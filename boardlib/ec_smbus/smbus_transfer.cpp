/*
 * Carries one SmbusTransfer over the transport that chip_type names. For an index-port controller
 * run_transfer walks a list of channels and hands each present pin a copy of the transfer; for a
 * mailbox controller it sends one request on the channel held in the shared state. The transport
 * puts results into the copy, which replaces the caller's transfer only on success. For block
 * transfers check_block and take_block come first, and both transports test the count again.
 */
#include "boardlib/ec_smbus/smbus_transfer.h"

#include <algorithm>
#include <vector>

#include "boardlib/core/bounded_copy.h"
#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "boardlib/ec/mailbox_smbus.h"
#include "boardlib/ec_smbus/ec_smbus_state.h"
#include "boardlib/ec_smbus/register_block.h"

namespace boardlib::ec_smbus {

namespace {

// Equal to the size of SmbusTransfer::data, so a count within this limit also stays inside that
// array.
constexpr unsigned kMailboxDataBytes = 41;
constexpr std::array<std::uint8_t, 3> kChannelTrial{0x29, 0x28, 0x2A};

struct RegisterWrite {
    std::uint8_t reg;
    std::uint8_t value;
};

// The registers a transfer writes before its protocol, in the controller's order.
std::vector<RegisterWrite> registers_of(const SmbusTransfer& t) {
    // Every protocol needs the address; the quick protocols and receive byte need nothing more and
    // take the default case.
    std::vector<RegisterWrite> writes{{REG_ADDRESS, t.address}};
    switch (t.protocol) {
        case PROTOCOL_SEND_BYTE:
            writes.push_back({REG_DATA, t.data[0]});
            break;
        case PROTOCOL_READ_BYTE:
        case PROTOCOL_READ_WORD:
            writes.push_back({REG_COMMAND, t.command});
            break;
        case PROTOCOL_WRITE_BYTE:
            writes.push_back({REG_DATA, t.data[0]});
            writes.push_back({REG_COMMAND, t.command});
            break;
        case PROTOCOL_WRITE_WORD:
            // High byte before low: for 0x1234, register 0x05 gets 0x12 and then register 0x04
            // gets 0x34.
            writes.push_back({REG_DATA + 1, t.data[1]});
            writes.push_back({REG_DATA, t.data[0]});
            writes.push_back({REG_COMMAND, t.command});
            break;
        case PROTOCOL_WRITE_BLOCK:
            writes.push_back({REG_COMMAND, t.command});
            // With at most 32 bytes the last one lands in register 0x23, just below the count
            // register at 0x24.
            for (unsigned i = 0; i < t.count; ++i) {
                writes.push_back({static_cast<std::uint8_t>(REG_DATA + i), t.data[i]});
            }
            // The controller takes the block's length from the count register.
            writes.push_back({REG_COUNT, t.count});
            break;
        case PROTOCOL_READ_BLOCK:
            writes.push_back({REG_COMMAND, t.command});
            writes.push_back({REG_COUNT, t.count});
            break;
        default:
            break;
    }
    return writes;
}

// The results of a read into the transfer; false at the first register that cannot be read.
bool read_results(SmbusTransfer& t) {
    switch (t.protocol) {
        case PROTOCOL_RECEIVE_BYTE:
            // A received byte arrives in the command register, not in the data registers.
            return read_register(REG_COMMAND, t.data[0]);
        case PROTOCOL_READ_BYTE:
            return read_register(REG_DATA, t.data[0]);
        case PROTOCOL_READ_WORD:
            return read_register(REG_DATA, t.data[0]) && read_register(REG_DATA + 1, t.data[1]);
        case PROTOCOL_READ_BLOCK: {
            // The controller reports the block's length; no more than was asked for is taken.
            std::uint8_t reported = 0;
            if (!read_register(REG_COUNT, reported)) return false;
            // A report of 40 when 32 were asked for reads 32 registers, and a report of 5 reads 5.
            // The cap also keeps the index inside the data registers.
            const auto count = std::min(reported, t.count);
            for (unsigned i = 0; i < count; ++i) {
                if (!read_register(static_cast<std::uint8_t>(REG_DATA + i), t.data[i])) {
                    return false;
                }
            }
            t.count = count;
            return true;
        }
        default:
            return true;
    }
}

bool has_command(std::uint8_t protocol) {
    // Covers 6 to 11, the byte, word and block protocols; quick, send byte and receive byte (2 to
    // 5) carry no command.
    return protocol >= PROTOCOL_WRITE_BYTE && protocol <= PROTOCOL_READ_BLOCK;
}

}  // namespace

std::uint32_t check_block(unsigned count, BlockDirection direction) {
    unsigned limit = 0;
    switch (core::state().chip_type) {
        case core::CHIP_TYPE_INDEX_PORT:
            limit = REGISTER_BLOCK_BYTES;
            break;
        case core::CHIP_TYPE_MAILBOX:
            // Through the mailbox a block of 40 bytes passes as a write but is refused as a read.
            limit = direction == BlockDirection::Write ? kMailboxDataBytes : REGISTER_BLOCK_BYTES;
            break;
        default:
            return core::EAPI_STATUS_ERROR;
    }
    return count > limit ? core::EAPI_STATUS_INVALID_PARAMETER : core::EAPI_STATUS_SUCCESS;
}

bool take_block(SmbusTransfer& t, std::span<const std::uint8_t> bytes) {
    if (!core::copy_bounded(bytes, t.data)) return false;
    t.count = static_cast<std::uint8_t>(bytes.size());
    return true;
}

BlockOutcome register_block_transfer(std::uint8_t pin, SmbusTransfer& t, bool select) {
    // Needed before registers_of: a block write of 33 bytes would put its last data byte into the
    // count register.
    if (t.count > REGISTER_BLOCK_BYTES) return BlockOutcome::Failed;
    if (select) {
        const BlockOutcome selected = select_channel(pin);
        // NotThere is passed up unchanged, because run_transfer moves to the next channel on that
        // outcome alone.
        if (selected != BlockOutcome::Done) return selected;
        // Part of the selection, so calls with select false rely on this write as well as on the
        // pin chosen earlier.
        if (!write_register(REG_CHANNEL_SELECT, 1)) return BlockOutcome::Failed;
    }
    for (const auto& write : registers_of(t)) {
        if (!write_register(write.reg, write.value)) return BlockOutcome::Failed;
    }
    const BlockOutcome ran = run_protocol(t.protocol);
    if (ran != BlockOutcome::Done) return ran;
    // The controller has already completed the transfer here, so results that cannot be read count
    // as Failed, not NotThere; otherwise run_transfer would repeat it on another channel.
    return read_results(t) ? BlockOutcome::Done : BlockOutcome::Failed;
}

bool mailbox_transfer(std::uint8_t channel, SmbusTransfer& t) {
    if (t.count > kMailboxDataBytes) return false;
    ec::mbox_smbus_request rq;
    rq.sm_protocol = t.protocol;
    rq.sm_channel = channel;
    rq.sm_slave = t.address;
    if (has_command(t.protocol)) rq.sm_command = t.command;
    switch (t.protocol) {
        case PROTOCOL_WRITE_QUICK:
            rq.sm_data[0] = 0;
            break;
        case PROTOCOL_SEND_BYTE:
        case PROTOCOL_WRITE_BYTE:
        case PROTOCOL_WRITE_WORD:
            // Both bytes go out for all three protocols; the send-byte and write-byte exports
            // leave data[1] at its initial 0.
            rq.sm_data[0] = t.data[0];
            rq.sm_data[1] = t.data[1];
            break;
        case PROTOCOL_WRITE_BLOCK:
            rq.sm_write_length = t.count;
            if (!core::copy_bounded(std::span(t.data).first(t.count), rq.sm_data)) return false;
            break;
        case PROTOCOL_READ_BLOCK:
            rq.sm_read_length = t.count;
            break;
        default:
            break;
    }
    if (!ec::ECLib_mbox_smbus(rq)) return false;
    switch (t.protocol) {
        case PROTOCOL_RECEIVE_BYTE:
        case PROTOCOL_READ_BYTE:
        case PROTOCOL_READ_WORD:
            // Both bytes are taken whatever the protocol; the byte exports then use only data[0].
            t.data[0] = rq.sm_data[0];
            t.data[1] = rq.sm_data[1];
            break;
        case PROTOCOL_READ_BLOCK: {
            // A count of 0 asks for nothing, though the engine takes it as "no limit".
            const auto count = std::min(rq.sm_read_length, t.count);
            std::copy_n(rq.sm_block.begin(), count, t.data.begin());
            t.count = count;
            break;
        }
        default:
            break;
    }
    return true;
}

std::uint32_t run_transfer(SmbusTransfer& transfer) {
    switch (core::state().chip_type) {
        case core::CHIP_TYPE_INDEX_PORT:
            // The next channel is tried only when the controller says that this one, or the
            // device on it, is not there: after any other failure the transfer may have reached
            // the device, and another channel would give another device's bytes.
            for (const auto channel : kChannelTrial) {
                // A channel the board does not have is not there.
                const auto pin = channel_pin(channel);
                if (!pin) continue;
                // A fresh copy for each channel keeps partial results of one attempt, such as a
                // half-read block, out of the next attempt and away from the caller.
                SmbusTransfer attempt = transfer;
                switch (register_block_transfer(*pin, attempt)) {
                    case BlockOutcome::Done:
                        transfer = attempt;
                        return core::EAPI_STATUS_SUCCESS;
                    case BlockOutcome::NotThere:
                        continue;
                    case BlockOutcome::Failed:
                        return core::EAPI_STATUS_ERROR;
                }
            }
            // Reached when each channel was missing from the board or answered NotThere; the
            // caller gets the same status as for a failed transfer.
            return core::EAPI_STATUS_ERROR;
        case core::CHIP_TYPE_MAILBOX: {
            SmbusTransfer attempt = transfer;
            // One attempt only: no other channel is tried, so the device must be on the channel
            // set earlier, 0x28 by default.
            if (!mailbox_transfer(ec_smbus_state().ec_smbus_channel, attempt)) {
                return core::EAPI_STATUS_ERROR;
            }
            transfer = attempt;
            return core::EAPI_STATUS_SUCCESS;
        }
        default:
            return core::EAPI_STATUS_ERROR;
    }
}

}  // namespace boardlib::ec_smbus
