#pragma once
// The record of port operations as the library made them: every port read and write, and every
// byte the driver handed to or took from the controller. The driver's own status polls inside
// one controller byte request are not recorded. Optionally each operation is also appended to a
// shared file as one line "pid tid R|W port value" (hex), so that several processes can be
// checked together.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sim::ec {

struct PortOp {
    enum class Kind : std::uint8_t { Read, Write };
    Kind kind;
    std::uint16_t port;
    std::uint32_t value;

    bool operator==(const PortOp&) const = default;
};

inline PortOp W(std::uint16_t port, std::uint32_t value) {
    return PortOp{PortOp::Kind::Write, port, value};
}
inline PortOp R(std::uint16_t port, std::uint32_t value) {
    return PortOp{PortOp::Kind::Read, port, value};
}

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
