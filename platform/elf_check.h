#pragma once
// A look at a shared library before the dynamic loader maps it. The loader trusts the file:
// a library cut short (an interrupted copy, a damaged disk) has program headers that point
// past its end, and touching those pages kills the process with SIGBUS inside dlopen. This
// check reads the ELF header and every program header and refuses a file whose parts do not
// lie inside it, or that was not built for this machine.

#include <optional>
#include <string>

namespace platform {

// Why the file at `path` cannot be handed to the loader; nullopt when it looks loadable.
std::optional<std::string> elf_load_problem(const std::string& path);

}  // namespace platform
