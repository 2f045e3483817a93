#pragma once
// Writing every byte to a file descriptor, going on after interrupted or partial writes.

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace platform {

// False (errno set) when a write fails.
inline bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace platform
