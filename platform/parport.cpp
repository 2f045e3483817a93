#include "platform/parport.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace platform {

std::unique_ptr<ParallelPort> ParallelPort::open(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::ioctl(fd, PPCLAIM) != 0) {
        if (error) *error = "cannot claim the parallel port " + path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ParallelPort>(new ParallelPort(fd));
}

ParallelPort::~ParallelPort() {
    close();
}

bool ParallelPort::write_data(std::uint8_t value) {
    if (fd_ < 0) return false;
    unsigned char data = value;
    return ::ioctl(fd_, PPWDATA, &data) == 0;
}

void ParallelPort::close() {
    if (fd_ < 0) return;
    ::ioctl(fd_, PPRELEASE);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
