#include "sim/zemsim/pty_port.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace sim {

PtyPort PtyPort::open(std::string& error) {
    PtyPort port;
    const auto fail = [&](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        port.close_all();
        return std::move(port);
    };
    port.master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (port.master_ < 0) return fail("posix_openpt");
    if (::fcntl(port.master_, F_SETFD, FD_CLOEXEC) != 0) return fail("fcntl");
    if (::grantpt(port.master_) != 0) return fail("grantpt");
    if (::unlockpt(port.master_) != 0) return fail("unlockpt");
    char name[128];
    if (::ptsname_r(port.master_, name, sizeof name) != 0) return fail("ptsname_r");
    port.slave_path_ = name;
    port.slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (port.slave_ < 0) return fail("open slave");

    termios tio{};
    if (::tcgetattr(port.slave_, &tio) != 0) return fail("tcgetattr");
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    if (::tcsetattr(port.slave_, TCSANOW, &tio) != 0) return fail("tcsetattr");

    const int flags = ::fcntl(port.master_, F_GETFL);
    if (flags < 0 || ::fcntl(port.master_, F_SETFL, flags | O_NONBLOCK) != 0) {
        return fail("fcntl O_NONBLOCK");
    }
    error.clear();
    return port;
}

PtyPort::PtyPort(PtyPort&& other) noexcept
    : master_(std::exchange(other.master_, -1)),
      slave_(std::exchange(other.slave_, -1)),
      slave_path_(std::move(other.slave_path_)) {}

PtyPort& PtyPort::operator=(PtyPort&& other) noexcept {
    if (this != &other) {
        close_all();
        master_ = std::exchange(other.master_, -1);
        slave_ = std::exchange(other.slave_, -1);
        slave_path_ = std::move(other.slave_path_);
    }
    return *this;
}

PtyPort::~PtyPort() {
    close_all();
}

void PtyPort::close_all() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
}

}  // namespace sim
