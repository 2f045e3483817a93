#include "sim/ec/slave_device.h"

namespace sim::ec {

SlaveDevice SlaveDevice::from(const SmbusDevice& description) {
    SlaveDevice device;
    device.wide = description.wide;
    if (device.wide) device.memory.assign(0x10000, 0);
    const auto& run = description.contents;
    for (std::size_t i = 0; i < run.bytes.size(); ++i) {
        device.memory[(run.address + i) % device.memory.size()] = run.bytes[i];
    }
    return device;
}

std::vector<std::uint8_t> SlaveDevice::bytes(std::uint16_t address, unsigned count) const {
    std::vector<std::uint8_t> run;
    for (unsigned i = 0; i < count; ++i) run.push_back(memory[(address + i) % memory.size()]);
    return run;
}

SlaveAccess SlaveAccess::of(SlaveDevice& device) {
    SlaveAccess access;
    access.read = [&device](std::uint16_t address) -> std::optional<std::uint8_t> {
        return device.memory[address % device.memory.size()];
    };
    access.write = [&device](std::uint16_t address, std::uint8_t value) {
        device.memory[address % device.memory.size()] = value;
        return true;
    };
    access.pointer = &device.pointer;
    access.wide = device.wide;
    return access;
}

bool SlaveAccess::read_run(std::uint16_t address, unsigned count, std::uint8_t* out) const {
    for (unsigned i = 0; i < count; ++i) {
        const auto byte = read(static_cast<std::uint16_t>(address + i));
        if (!byte) return false;
        out[i] = *byte;
    }
    return true;
}

bool SlaveAccess::write_run(std::uint16_t address, const std::uint8_t* bytes,
                            unsigned count) const {
    for (unsigned i = 0; i < count; ++i) {
        if (!write(static_cast<std::uint16_t>(address + i), bytes[i])) return false;
    }
    return true;
}

void SlaveAccess::advance(unsigned count) const {
    const unsigned next = *pointer + count;
    *pointer = static_cast<std::uint16_t>(wide ? next : next & 0xFF);
}

bool SlaveAccess::i2c_write(const std::uint8_t* bytes, unsigned count) const {
    const unsigned offset_bytes = wide ? 2 : 1;
    if (count == 0) return true;
    if (count < offset_bytes) return false;
    *pointer = wide ? static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]) : bytes[0];
    for (unsigned i = offset_bytes; i < count; ++i) {
        if (!write(*pointer, bytes[i])) return false;
        advance(1);
    }
    return true;
}

bool SlaveAccess::i2c_read(unsigned count, std::uint8_t* out) const {
    if (!read_run(*pointer, count, out)) return false;
    advance(count);
    return true;
}

}  // namespace sim::ec
