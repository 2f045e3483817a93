/*
 * Gives access to one fan unit's settings block, its duty and the fan pin of a zone, by single
 * HW-RAM bytes or by whole mailbox records. The order of calls matters in mailbox mode:
 * write_curve only stores the curve, and the next write_control merges it into the last known
 * block and sends both in one request. A caller that changes the curve must therefore finish with
 * write_control on the same object. In HW RAM each write goes out during its own call.
 */
#include "boardlib/fan/fan_block.h"

#include <algorithm>

#include "boardlib/core/library_state.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/ec/mailbox_family_requests.h"
#include "boardlib/ec/mailbox_requests.h"
#include "boardlib/ec/ram_spaces.h"

namespace boardlib::fan {

namespace {

constexpr std::uint8_t HW_FAN_BLOCKS = 0xD0;
// The address of zone 0's pin itself, with later zones 6 bytes apart: zone 2 is at 0xB4 + 12 =
// 0xC0.
constexpr std::uint8_t HW_ZONE_FAN_PIN = 0xB4;
constexpr std::size_t ZONE_RECORD_SIZE = 6;
constexpr std::size_t ZONE_RECORD_FAN_PIN = 4;
constexpr std::size_t RECORD_HEAD = 2;  // a record's bytes before the controller's run
constexpr std::uint8_t FAN_OUTPUT_DEVICES = 0x20;

// Index-port mode: HW RAM, byte by byte.
class HwRamFanBlock final : public FanBlockAccess {
  public:
    // Blocks are 16 bytes apart: unit 2 starts at 0xF0. Unit 3 would wrap to 0x00 in the cast, so
    // the unit must be 0 to 2.
    explicit HwRamFanBlock(std::uint32_t unit)
        : base_(static_cast<std::uint8_t>(HW_FAN_BLOCKS + 0x10 * unit)) {}

    bool read_block(FanBlock& block) override {
        for (std::size_t i = 0; i < block.size(); ++i) {
            // On a failure the bytes before this one are already in the caller's block.
            if (!ec::read_hw_ram(address(i), block[i])) return false;
        }
        return true;
    }
    bool read_control(std::uint8_t& control) override {
        return ec::read_hw_ram(address(FAN_BLOCK_CONTROL), control);
    }
    bool write_control(std::uint8_t control) override {
        return ec::write_hw_ram(address(FAN_BLOCK_CONTROL), control);
    }
    bool write_curve(const FanBlock& block) override {
        // Temperatures and duties, then the low speed, then the high speed.
        constexpr std::size_t order[] = {3, 4, 5, 6, 7, 10, 11, 8, 9};
        for (const std::size_t i : order) {
            // Stops at the first failed write; bytes sent before it stay in the controller.
            if (!ec::write_hw_ram(address(i), block[i])) return false;
        }
        return true;
    }
    bool read_duty(std::uint8_t pin, std::uint8_t& duty) override {
        return ec::ECLib_PWM_GetData(pin, duty);
    }
    bool write_duty(std::uint8_t pin, std::uint8_t duty) override {
        return ec::ECLib_PWM_SetData(pin, duty);
    }
    bool read_zone_fan(std::uint32_t zone, std::uint8_t& pin) override {
        return ec::read_hw_ram(zone_address(zone), pin);
    }
    bool write_zone_fan(std::uint32_t zone, std::uint8_t pin) override {
        return ec::write_hw_ram(zone_address(zone), pin);
    }

  private:
    std::uint8_t address(std::size_t offset) const {
        return static_cast<std::uint8_t>(base_ + offset);
    }
    static std::uint8_t zone_address(std::uint32_t zone) {
        return static_cast<std::uint8_t>(HW_ZONE_FAN_PIN + ZONE_RECORD_SIZE * zone);
    }
    std::uint8_t base_;
};

// Mailbox mode: the smart-fan requests move the whole block (two leading bytes and a run of
// the rest); the duty goes to the fan's output device.
class MailboxFanBlock final : public FanBlockAccess {
  public:
    // The output devices are two apart, so unit 1 drives 0x20 + 2 = 0x22.
    explicit MailboxFanBlock(std::uint32_t unit)
        : unit_(static_cast<std::uint8_t>(unit)),
          output_(static_cast<std::uint8_t>(FAN_OUTPUT_DEVICES + 2 * unit)) {}

    bool read_block(FanBlock& block) override {
        ec::CurveRecord record;
        if (!ec::ECLib_read_smartfan(unit_, record)) return false;
        // A short record is refused before the copy, which would otherwise read past its end.
        if (record.bytes.size() < FAN_BLOCK_SIZE - RECORD_HEAD) return false;
        block[0] = record.head[0];
        block[1] = record.head[1];
        std::copy_n(record.bytes.begin(), FAN_BLOCK_SIZE - RECORD_HEAD, block.begin() + 2);
        // Later control reads are answered from this copy without a request, so a change made
        // elsewhere shows only after another read_block.
        known_ = block;
        return true;
    }
    bool read_control(std::uint8_t& control) override {
        // read_block fills known_ as it goes; scratch_ only gives it somewhere to write.
        if (!known_ && !read_block(scratch_)) return false;
        control = (*known_)[FAN_BLOCK_CONTROL];
        return true;
    }
    bool write_control(std::uint8_t control) override {
        if (!known_ && !read_block(scratch_)) return false;
        // Works on a copy, so a failed send leaves known_ and the pending curve in place and a
        // repeated call sends the curve again.
        FanBlock block = *known_;
        block[FAN_BLOCK_CONTROL] = control;
        if (pending_curve_) {
            // Only the curve range is taken from the pending block, its last byte included, hence
            // the + 1; other bytes keep their known values.
            std::copy(pending_curve_->begin() + FAN_CURVE_FIRST,
                      pending_curve_->begin() + FAN_CURVE_LAST + 1,
                      block.begin() + FAN_CURVE_FIRST);
        }
        if (!send(block)) return false;
        known_ = block;
        pending_curve_.reset();
        return true;
    }
    bool write_curve(const FanBlock& block) override {
        // True means only that the curve is held; a second call before write_control replaces the
        // first.
        pending_curve_ = block;
        return true;
    }
    // The pin is ignored because the unit already fixed the output device.
    bool read_duty(std::uint8_t /*pin*/, std::uint8_t& duty) override {
        return ec::ECLib_Get_Pin_State(output_, &duty, 1);
    }
    bool write_duty(std::uint8_t /*pin*/, std::uint8_t duty) override {
        return ec::ECLib_Set_Pin_State(duty, output_);
    }
    bool read_zone_fan(std::uint32_t zone, std::uint8_t& pin) override {
        ec::CurveRecord record;
        if (!ec::ECLib_read_thermalzone(static_cast<std::uint8_t>(zone), record)) return false;
        // The record's first two bytes are held apart in head, so byte 4 is bytes[2] and at least
        // three bytes must have come.
        const std::size_t at = ZONE_RECORD_FAN_PIN - RECORD_HEAD;
        if (record.bytes.size() <= at) return false;
        pin = record.bytes[at];
        return true;
    }
    bool write_zone_fan(std::uint32_t zone, std::uint8_t pin) override {
        ec::CurveRecord record;
        const auto zone_byte = static_cast<std::uint8_t>(zone);
        // The record is written back whole, so it is read first to preserve everything except the
        // pin.
        if (!ec::ECLib_read_thermalzone(zone_byte, record)) return false;
        const std::size_t at = ZONE_RECORD_FAN_PIN - RECORD_HEAD;
        if (record.bytes.size() <= at) return false;
        record.bytes[at] = pin;
        unsigned count = 0;
        return ec::ECLib_write_thermalzone(zone_byte, record, count);
    }

  private:
    bool send(const FanBlock& block) {
        ec::CurveRecord record;
        record.head = {block[0], block[1]};
        record.bytes.assign(block.begin() + RECORD_HEAD, block.end());
        unsigned count = 0;
        return ec::ECLib_write_smartfan(unit_, record, count);
    }

    std::uint8_t unit_;
    std::uint8_t output_;
    std::optional<FanBlock> known_;  // the block as last read or written
    std::optional<FanBlock> pending_curve_;
    FanBlock scratch_{};
};

}  // namespace

std::unique_ptr<FanBlockAccess> fan_block_access(std::uint32_t unit) {
    // Each call makes a new object with no known block and no pending curve.
    if (core::state().dynamic_table == 1) return std::make_unique<MailboxFanBlock>(unit);
    return std::make_unique<HwRamFanBlock>(unit);
}

}  // namespace boardlib::fan
