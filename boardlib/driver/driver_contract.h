#pragma once
// What the library sends the embedded-controller driver and relies on: the control codes, the
// exchange records and the device interface that every back end (device node, simulator)
// implements. Header only: the simulator builds against it without linking the library.

#include <array>
#include <cstddef>
#include <cstdint>

namespace boardlib::driver {

// Device type 0x9C40 in bits 31-16, the function in bits 13-2, any access, buffered method.
constexpr std::uint32_t control_code(std::uint32_t function) {
    return 0x9C400000u | ((function & 0xFFFu) << 2);
}

inline constexpr std::uint32_t IOCTL_READ_PORT_BYTE = control_code(0xA8C);    // 0x9C402A30
inline constexpr std::uint32_t IOCTL_WRITE_PORT_BYTE = control_code(0xA8D);   // 0x9C402A34
inline constexpr std::uint32_t IOCTL_READ_PORT_DWORD = control_code(0xA8E);   // 0x9C402A38
inline constexpr std::uint32_t IOCTL_WRITE_PORT_DWORD = control_code(0xA8F);  // 0x9C402A3C
inline constexpr std::uint32_t IOCTL_READ_PHYS_DWORD = control_code(0xA92);   // 0x9C402A48
inline constexpr std::uint32_t IOCTL_WRITE_PHYS_DWORD = control_code(0xA95);  // 0x9C402A54
inline constexpr std::uint32_t IOCTL_EC_READ_DATA = control_code(0xAA1);      // 0x9C402A84
inline constexpr std::uint32_t IOCTL_EC_WRITE = control_code(0xAA2);          // 0x9C402A88
inline constexpr std::uint32_t IOCTL_PLATFORM_TEXT = control_code(0xA0D);     // 0x9C402834
inline constexpr std::uint32_t IOCTL_REGISTER_EVENT = control_code(0xAA4);
inline constexpr std::uint32_t IOCTL_SMBUS_WRITE_QUICK = control_code(0xB9E);
inline constexpr std::uint32_t IOCTL_SMBUS_SCAN = control_code(0xB9F);
inline constexpr std::uint32_t IOCTL_SMBUS_READ_QUICK = control_code(0xBA0);
inline constexpr std::uint32_t IOCTL_SMBUS_SEND_BYTE = control_code(0xBA1);
inline constexpr std::uint32_t IOCTL_SMBUS_RECEIVE_BYTE = control_code(0xBA2);
inline constexpr std::uint32_t IOCTL_SMBUS_WRITE_BYTE = control_code(0xBA3);
inline constexpr std::uint32_t IOCTL_SMBUS_READ_BYTE = control_code(0xBA4);
inline constexpr std::uint32_t IOCTL_SMBUS_WRITE_WORD = control_code(0xBA5);
inline constexpr std::uint32_t IOCTL_SMBUS_READ_WORD = control_code(0xBA6);
inline constexpr std::uint32_t IOCTL_SMBUS_WRITE_BLOCK = control_code(0xBA7);
inline constexpr std::uint32_t IOCTL_SMBUS_READ_BLOCK = control_code(0xBA8);
inline constexpr std::uint32_t IOCTL_SMBUS_RESET = control_code(0xBB8);

// The in/out buffer of every port, controller, PCI and memory request (12 bytes, little-endian).
struct DriverExchange {
    std::uint32_t io_address;  // port, or 4-aligned physical address
    std::uint32_t io_result;
    std::uint32_t io_value;
};
static_assert(sizeof(DriverExchange) == 12);

// The buffer of the platform SMBus requests: 16 bytes of header and data, then the block.
#pragma pack(push, 1)
struct SMBusTransfer {
    std::uint32_t errCode;
    std::uint32_t commandUsed;
    std::uint32_t length;
    std::uint8_t address;
    std::uint8_t command;
    std::uint8_t data;
    std::uint8_t buffer[32];
};
#pragma pack(pop)
static_assert(sizeof(SMBusTransfer) == 47);

inline constexpr std::size_t PLATFORM_TEXT_SIZE = 50;

// The controller's ports.
inline constexpr std::uint32_t EC_COMMAND_PORT = 0x29A;  // commands in, status out
inline constexpr std::uint32_t EC_DATA_PORT = 0x299;
inline constexpr std::uint32_t MBOX_INDEX_PORT = 0x29E;
inline constexpr std::uint32_t MBOX_DATA_PORT = 0x29F;
inline constexpr std::uint32_t PCI_CONFIG_ADDRESS_PORT = 0xCF8;
inline constexpr std::uint32_t PCI_CONFIG_DATA_PORT = 0xCFC;

// Controller status bits read from the command port.
inline constexpr std::uint8_t EC_STATUS_OBF = 0x01;  // an output byte waits in the data port
inline constexpr std::uint8_t EC_STATUS_IBF = 0x02;  // the last byte written is not taken yet

// An open driver device. One request at a time: the library's mutexes serialise the callers.
class DriverDevice {
  public:
    virtual ~DriverDevice() = default;

    // Issues one request. `buffer` holds `in_size` bytes of input and receives up to `out_size`
    // bytes of output (one buffer for both, as the driver's buffered method has it).
    // True when the driver carried the request out.
    virtual bool control(std::uint32_t code, void* buffer, std::uint32_t in_size,
                         std::uint32_t out_size) = 0;

    // Waits between polls of the controller. Real hardware sleeps; a simulated controller lets
    // its own clock run instead.
    virtual void pause_ms(std::uint32_t ms) = 0;

    // The driver's version: major, minor, build and revision. False when it cannot be read.
    virtual bool version(std::array<std::uint32_t, 4>& parts) = 0;

    // The controller's interrupt number as the system assigned it. False when it is not found.
    virtual bool interrupt_number(std::uint32_t& /*irq*/) { return false; }
};

// The event of IOCTL_REGISTER_EVENT is an eventfd: its descriptor goes to the driver as a 32-bit
// number, and the driver adds 1 to it on every controller interrupt. The driver keeps its own
// reference, so the library may close its descriptor at any time; a new registration replaces
// the previous one.

// The simulated controller lives in its own shared object, loaded only when KELVRA_EC_SIM is
// set; this is its entry point (nullptr when the configuration text is not valid).
inline constexpr const char* SIM_LIBRARY_NAME = "libKelvraEcSim.so";
inline constexpr const char* SIM_OPEN_SYMBOL = "kelvra_ec_sim_open";
using SimOpenFunction = DriverDevice* (*)(const char* configuration);

}  // namespace boardlib::driver
