#include "boardlib/driver/driver_access.h"

#include <array>

#include "boardlib/core/library_state.h"
#include "boardlib/driver/device_node.h"
#include "boardlib/driver/driver_contract.h"

namespace boardlib::driver {

using core::MutexHold;
using core::state;

namespace {

struct PciId {
    std::uint16_t vendor;
    std::uint16_t device;
};
constexpr std::array<PciId, 1> pci_id_table{{{0x8086, 0x0046}}};

// One request that hands the driver an address and a value.
bool write_request(std::uint32_t code, std::uint32_t address, std::uint32_t value) {
    auto& exchange = state().driver_exchange;
    exchange.io_address = address;
    exchange.io_value = value;
    return IoctlReadWrite(code);
}

// One request for the address set before; `value` gets the driver's answer on success.
bool read_request(std::uint32_t code, std::uint32_t& value) {
    if (!IoctlReadWrite(code)) return false;
    value = state().driver_exchange.io_result;
    return true;
}

}  // namespace

bool IoctlReadWrite(std::uint32_t code) {
    auto& s = state();
    MutexHold hold(s.ec_mutex_interface);
    if (!s.ex_g_hTaviEC) return false;
    return s.ex_g_hTaviEC->control(code, &s.driver_exchange, sizeof(DriverExchange),
                                   sizeof(DriverExchange));
}

bool ECLib_ReadFromEC(std::uint32_t& value) {
    // The address is left as the previous request left it: the driver reads the data port.
    return read_request(IOCTL_EC_READ_DATA, value);
}

bool ECLib_WriteToEC(std::uint32_t port, std::uint8_t byte) {
    return write_request(IOCTL_EC_WRITE, port, byte);
}

bool ECLib_ReadIO(std::uint32_t port, std::uint32_t& value) {
    state().driver_exchange.io_address = port;
    return read_request(IOCTL_READ_PORT_BYTE, value);
}

bool ECLib_WriteIO(std::uint32_t port, std::uint32_t value) {
    return write_request(IOCTL_WRITE_PORT_BYTE, port, value);
}

void ECLib_InitExtGrobalVar() {
    state().driver_exchange = DriverExchange{};
}

std::uint32_t ECLib_ComputePciConfigAdd(std::uint32_t bus, std::uint32_t device,
                                        std::uint32_t function, std::uint32_t reg) {
    return 0x80000000u | (bus & 0xFF) * 0x10000u | (device & 0x1F) * 0x800u |
           (function & 0x07) * 0x100u | (reg & 0xFC);
}

bool ECLib_ReadPciConfig(std::uint32_t bus, std::uint32_t device, std::uint32_t function,
                         std::uint32_t reg, std::uint32_t& value) {
    if (!write_request(IOCTL_WRITE_PORT_DWORD, PCI_CONFIG_ADDRESS_PORT,
                       ECLib_ComputePciConfigAdd(bus, device, function, reg))) {
        return false;
    }
    state().driver_exchange.io_address = PCI_CONFIG_DATA_PORT;
    return read_request(IOCTL_READ_PORT_DWORD, value);
}

bool ECLib_FindPciDevice() {
    for (std::uint32_t bus = 0; bus < 256; ++bus) {
        for (std::uint32_t device = 0; device < 32; ++device) {
            for (std::uint32_t function = 0; function < 8; ++function) {
                std::uint32_t id = 0;
                // A function whose configuration cannot be read is skipped.
                if (!ECLib_ReadPciConfig(bus, device, function, 0, id)) continue;
                for (const auto& entry : pci_id_table) {
                    if ((id & 0xFFFF) == entry.vendor && (id >> 16) == entry.device) {
                        auto& match = state().pci_match;
                        match.pci_vendor = entry.vendor;
                        match.pci_device = entry.device;
                        match.pci_bus = static_cast<std::uint8_t>(bus);
                        match.pci_slot = static_cast<std::uint8_t>(device);
                        match.pci_function = static_cast<std::uint8_t>(function);
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

bool ECLib_GetPciDeviceBar(std::uint32_t& base) {
    if (!ECLib_FindPciDevice()) return false;
    const auto& match = state().pci_match;
    std::uint32_t bar = 0;
    if (!ECLib_ReadPciConfig(match.pci_bus, match.pci_slot, match.pci_function, 0x10, bar)) {
        return false;
    }
    base = bar & ~0x0Fu;
    return true;
}

bool ECLib_MemoryReadWrite(std::uint32_t& value, int kind, std::uint32_t address) {
    const std::uint32_t aligned = address & ~3u;
    state().driver_exchange.io_address = aligned;
    std::uint32_t dword = 0;
    if (!read_request(IOCTL_READ_PHYS_DWORD, dword)) return false;
    const unsigned byte_shift = (address & 3u) * 8;
    const unsigned half_shift = (address & 2u) ? 16 : 0;
    std::uint32_t written = 0;
    switch (kind) {
        case 1:
            value = (dword >> byte_shift) & 0xFF;
            return true;
        case 2:
            value = (dword >> half_shift) & 0xFFFF;
            return true;
        case 3:
            value = dword;
            return true;
        case 4:
            written = (dword & ~(0xFFu << byte_shift)) | ((value & 0xFF) << byte_shift);
            break;
        case 5:
            written = (dword & ~(0xFFFFu << half_shift)) | ((value & 0xFFFF) << half_shift);
            break;
        case 6:
            written = value;
            break;
        default:
            return true;
    }
    return write_request(IOCTL_WRITE_PHYS_DWORD, aligned, written);
}

bool ECLib_QueryVyrECIRQNumber(std::uint32_t& irq) {
    auto& device = state().ex_g_hTaviEC;
    return device && device->interrupt_number(irq);
}

bool ECLib_RegisterInterruptEvent(int event_fd) {
    auto& device = state().ex_g_hTaviEC;
    if (!device || event_fd < 0) return false;
    std::int32_t handle = event_fd;
    return device->control(IOCTL_REGISTER_EVENT, &handle, sizeof handle, 0);
}

void pause_ms(std::uint32_t ms) {
    auto& device = state().ex_g_hTaviEC;
    if (device) {
        device->pause_ms(ms);
        return;
    }
    sleep_ms(ms);
}

}  // namespace boardlib::driver
