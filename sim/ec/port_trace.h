#pragma once
// The record of port operations as the library made them: every port read and write, every
// byte the driver handed to or took from the controller, and every chipset SMBus request that
// reached the driver. The driver's own status polls inside
// one controller byte request are not recorded. Optionally each operation is also appended to a
// shared file as one line "pid tid R|W port value" (hex), so that several processes can be
// checked together.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sim::ec {

struct PortOp {
    enum class Kind : std::uint8_t { Read, Write, Smbus };
    Kind kind;
    std::uint16_t port;   // a chipset SMBus request: its driver function (0xB9E to 0xBB8)
    std::uint32_t value;  // a chipset SMBus request: address, command, data, length (bytes 0-3)

    bool operator==(const PortOp&) const = default;
};

inline PortOp W(std::uint16_t port, std::uint32_t value) {
    return PortOp{PortOp::Kind::Write, port, value};
}
inline PortOp R(std::uint16_t port, std::uint32_t value) {
    return PortOp{PortOp::Kind::Read, port, value};
}

// A chipset SMBus request as the record arrived (the length's low byte).
inline PortOp S(std::uint16_t function, std::uint8_t address, std::uint8_t command,
                std::uint8_t data, std::uint32_t length) {
    return PortOp{PortOp::Kind::Smbus, function,
                  std::uint32_t{address} | std::uint32_t{command} << 8 | std::uint32_t{data} << 16 |
                      (length & 0xFF) << 24};
}

// "R 29A 01", "W 299 8A"; "S BA4 A0 10 FF 01" (function, address, command, data, length).
std::string to_string(const PortOp& op);

class PortTrace {
  public:
    ~PortTrace();

    void record(const PortOp& op);
    std::vector<PortOp> operations() const;
    void clear();

    // Starts appending to a shared file (replacing an earlier one); false when it cannot be
    // opened.
    bool record_to_file(const std::string& path);
    void stop_file();

  private:
    static constexpr std::size_t kMaxOperations = 1'000'000;
    mutable std::mutex guard_;
    std::vector<PortOp> operations_;
    int fd_ = -1;
};

}  // namespace sim::ec
