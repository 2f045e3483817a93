#include "platform/diagnostics.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

void tell_maintainer(std::string_view line) {
    std::string text = "zemtest: ";
    text.append(line);
    text += '\n';
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nowhere to write: nothing more to do
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace platform
