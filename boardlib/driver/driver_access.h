#pragma once
// Single driver requests: the port, controller, PCI-configuration and physical-memory
// operations that the rest of the library calls. Each returns true for success. None takes the
// export mutex (the calling export holds it); each single request takes EC_MUTEX_INTERFACE.

#include <cstdint>

namespace boardlib::driver {

// Issues one exchange request with the library's DriverExchange record.
bool IoctlReadWrite(std::uint32_t code);

// The controller's next output byte (the driver waits for it).
bool ECLib_ReadFromEC(std::uint32_t& value);
// One byte to the controller's command port (0x29A) or data port (0x299).
bool ECLib_WriteToEC(std::uint32_t port, std::uint8_t byte);

bool ECLib_ReadIO(std::uint32_t port, std::uint32_t& value);
bool ECLib_WriteIO(std::uint32_t port, std::uint32_t value);

// Zeroes the exchange record.
void ECLib_InitExtGrobalVar();

std::uint32_t ECLib_ComputePciConfigAdd(std::uint32_t bus, std::uint32_t device,
                                        std::uint32_t function, std::uint32_t reg);
bool ECLib_ReadPciConfig(std::uint32_t bus, std::uint32_t device, std::uint32_t function,
                         std::uint32_t reg, std::uint32_t& value);
// Looks for the graphics function of the id table on every bus; fills the state's pci_match.
bool ECLib_FindPciDevice();
bool ECLib_GetPciDeviceBar(std::uint32_t& base);

// Kinds: 1 byte, 2 word, 3 dword read; 4 byte, 5 word, 6 dword write (read, then write back).
bool ECLib_MemoryReadWrite(std::uint32_t& value, int kind, std::uint32_t address);

// The controller's interrupt number, as the open device finds it; false (and `irq` untouched)
// when it is not found or no device is open.
bool ECLib_QueryVyrECIRQNumber(std::uint32_t& irq);

// Hands the driver an eventfd to signal on every controller interrupt (the caller holds
// EC_MUTEX_WATCHDOG). True when the driver accepted it.
bool ECLib_RegisterInterruptEvent(int event_fd);

// Pauses between controller polls through the open device (a real sleep without one).
void pause_ms(std::uint32_t ms);

}  // namespace boardlib::driver
