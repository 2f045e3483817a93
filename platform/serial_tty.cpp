#include "platform/serial_tty.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/runtime.h"

namespace platform {

namespace {

void set_error(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string system_error_text(const std::string& what, const std::string& path, int code) {
    return what + " " + path + ": " + std::strerror(code);
}

int remaining_ms(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

bool tty_speed(int baud, unsigned& speed) {
    struct Rate {
        int baud;
        speed_t speed;
    };
    static constexpr Rate rates[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000},
    };
    for (const Rate& rate : rates) {
        if (rate.baud == baud) {
            speed = rate.speed;
            return true;
        }
    }
    return false;
}

bool make_raw_line(termios& tio, const SerialSettings& settings, std::string* error) {
    unsigned speed = 0;
    if (!tty_speed(settings.baud, speed)) {
        set_error(error, "unsupported baud rate " + std::to_string(settings.baud));
        return false;
    }
    tcflag_t size = 0;
    switch (settings.data_bits) {
        case 5:
            size = CS5;
            break;
        case 6:
            size = CS6;
            break;
        case 7:
            size = CS7;
            break;
        case 8:
            size = CS8;
            break;
        default:
            set_error(error, "unsupported data bits " + std::to_string(settings.data_bits));
            return false;
    }
    if (settings.stop_bits != 1 && settings.stop_bits != 2) {
        set_error(error, "unsupported stop bits " + std::to_string(settings.stop_bits));
        return false;
    }
    if (settings.parity != 'n' && settings.parity != 'e' && settings.parity != 'o') {
        set_error(error, std::string("unsupported parity ") + settings.parity);
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= size | CLOCAL | CREAD;
    if (settings.parity != 'n') tio.c_cflag |= PARENB;
    if (settings.parity == 'o') tio.c_cflag |= PARODD;
    if (settings.stop_bits == 2) tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, static_cast<speed_t>(speed)) != 0 ||
        ::cfsetospeed(&tio, static_cast<speed_t>(speed)) != 0) {
        set_error(error, "unsupported baud rate " + std::to_string(settings.baud));
        return false;
    }
    return true;
}

std::unique_ptr<TtySerialDevice> TtySerialDevice::open(const std::string& path,
                                                       const SerialSettings& settings,
                                                       std::string* error) {
    termios tio{};
    std::string reason;
    if (!make_raw_line(tio, settings, &reason)) {  // before touching the device
        set_error(error, reason + " for " + path);
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        set_error(error, system_error_text("cannot open", path, errno));
        return nullptr;
    }
    if (::tcgetattr(fd, &tio) != 0) {
        set_error(error, system_error_text("not a serial line:", path, errno));
        ::close(fd);
        return nullptr;
    }
    if (!make_raw_line(tio, settings, &reason) || ::tcsetattr(fd, TCSANOW, &tio) != 0) {
        set_error(error, system_error_text("cannot configure", path, errno));
        ::close(fd);
        return nullptr;
    }
    // A freshly opened port starts with an empty receive buffer.
    ::tcflush(fd, TCIFLUSH);
    return std::unique_ptr<TtySerialDevice>(new TtySerialDevice(fd, path));
}

TtySerialDevice::~TtySerialDevice() {
    close();
}

bool TtySerialDevice::write_some(const std::uint8_t* data, std::size_t size, std::size_t& written) {
    for (;;) {
        const ssize_t n = ::write(fd_, data, size);
        if (n > 0) {
            written = static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        written = 0;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) lose_line();
        return false;
    }
}

void TtySerialDevice::lose_line() {
    lost_ = true;
    out_.clear();
}

void TtySerialDevice::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0 || lost_ || bytes.empty()) return;
    std::size_t sent = 0;
    if (out_.empty()) {
        std::size_t n = 0;
        while (sent < bytes.size() && write_some(bytes.data() + sent, bytes.size() - sent, n)) {
            sent += n;
        }
        if (lost_) return;  // the line is gone: the rest goes nowhere
    }
    out_.insert(out_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(sent), bytes.end());
    if (sent == 0) flush_queue();
}

void TtySerialDevice::flush_queue() {
    std::uint8_t chunk[4096];
    while (fd_ >= 0 && !out_.empty()) {
        const std::size_t count = std::min(out_.size(), sizeof chunk);
        std::copy_n(out_.begin(), count, chunk);
        std::size_t n = 0;
        if (!write_some(chunk, count, n)) return;
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

std::size_t TtySerialDevice::pending_output() const {
    int in_driver = 0;
    if (fd_ < 0 || lost_ || ::ioctl(fd_, TIOCOUTQ, &in_driver) != 0 || in_driver < 0) in_driver = 0;
    return out_.size() + static_cast<std::size_t>(in_driver);
}

std::size_t TtySerialDevice::pump() {
    flush_queue();
    std::size_t received = 0;
    std::uint8_t buffer[4096];
    while (fd_ >= 0) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
            if (receiver_) {
                Receiver receiver =
                    receiver_;  // the receiver may close the device or replace itself
                // Read as they are asked for: they came by now.
                const Millis arrived = has_runtime() ? runtime().now_ms() : 0;
                receiver(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)),
                         arrived);
            }
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Nothing more now; or the other end is gone (EIO, or a hang-up with nothing left
            // to read), which is for good.
            const bool failed = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
            pollfd p{fd_, POLLIN, 0};
            const bool hung_up = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
            if (failed || hung_up) lose_line();
            break;
        }
    }
    flush_queue();
    return received;
}

bool TtySerialDevice::drain(int timeout_ms) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    for (;;) {
        flush_queue();
        if (fd_ < 0) return out_.empty();
        if (pending_output() == 0) return true;
        const int left = remaining_ms(deadline);
        if (left == 0) return false;
        pollfd p{fd_, static_cast<short>(out_.empty() ? 0 : POLLOUT), 0};
        // With only the driver's queue left there is nothing to wait on: look again shortly.
        const int rc = ::poll(&p, 1, out_.empty() ? std::min(left, 2) : left);
        if (rc < 0 && errno != EINTR) return false;
        if (rc > 0 && (p.revents & (POLLERR | POLLNVAL))) return false;
        if (rc > 0 && (p.revents & POLLHUP) && !(p.revents & POLLOUT)) {
            // The other end of a pty is closed: nothing can leave now; wait out the time only
            // for the kernel queue to empty, never for our own bytes.
            if (!out_.empty()) return false;
        }
    }
}

void TtySerialDevice::close() {
    if (fd_ < 0) return;
    if (!lost_) drain(500);
    ::close(fd_);
    fd_ = -1;
    receiver_ = nullptr;
}

}  // namespace platform
