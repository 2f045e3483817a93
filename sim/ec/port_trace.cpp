/*
 * Keeps port operations in memory and, while a file is open, appends each one there as a text
 * line. Recording, copying, clearing and switching files share one mutex, so threads can use a
 * trace together. The destructor closes the file.
 */
#include "sim/ec/port_trace.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

namespace sim::ec {

std::string to_string(const PortOp& op) {
    char text[40];
    if (op.kind == PortOp::Kind::Smbus) {
        // Bytes print lowest first: value 0x01FF10A0 on port 0xBA4 gives "S BA4 A0 10 FF 01".
        std::snprintf(text, sizeof text, "S %03X %02X %02X %02X %02X",
                      static_cast<unsigned>(op.port), op.value & 0xFF, (op.value >> 8) & 0xFF,
                      (op.value >> 16) & 0xFF, op.value >> 24);
        return text;
    }
    std::snprintf(text, sizeof text, "%c %03X %02X", op.kind == PortOp::Kind::Read ? 'R' : 'W',
                  static_cast<unsigned>(op.port), static_cast<unsigned>(op.value));
    return text;
}

PortTrace::~PortTrace() {
    stop_file();
}

void PortTrace::record(const PortOp& op) {
    std::lock_guard<std::mutex> lock(guard_);
    // Past the limit new operations are left out of memory but still reach the file.
    if (operations_.size() < kMaxOperations) operations_.push_back(op);
    if (fd_ >= 0) {
        char line[96];
        const int length =
            std::snprintf(line, sizeof line, "%ld %ld %s\n", static_cast<long>(::getpid()),
                          static_cast<long>(::syscall(SYS_gettid)), to_string(op).c_str());
        // One write per line to a file opened for appending: lines of several processes never
        // mix inside a line.
        if (length > 0) (void)!::write(fd_, line, static_cast<std::size_t>(length));
    }
}

std::vector<PortOp> PortTrace::operations() const {
    std::lock_guard<std::mutex> lock(guard_);
    return operations_;
}

void PortTrace::clear() {
    std::lock_guard<std::mutex> lock(guard_);
    operations_.clear();
}

bool PortTrace::record_to_file(const std::string& path) {
    // Opened before the old file is closed, so a failure leaves the current one in use.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::lock_guard<std::mutex> lock(guard_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return true;
}

void PortTrace::stop_file() {
    std::lock_guard<std::mutex> lock(guard_);
    if (fd_ >= 0) ::close(fd_);
    // Marks the file as closed, so a repeated stop does not close the descriptor twice.
    fd_ = -1;
}

}  // namespace sim::ec
