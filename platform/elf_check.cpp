/*
 * Decides from the headers alone whether a file can be mapped as a library of this machine.
 * elf_load_problem opens the file and takes its size; check_headers then holds the ELF header, the
 * program header table and each segment against that size. The first failed test gives the text
 * returned, and later tests rely on the earlier ones.
 */
#include "platform/elf_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

#if defined(__x86_64__)
constexpr Elf64_Half kNativeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kNativeMachine = EM_AARCH64;
#else
#error "elf_check: add the ELF machine code of this architecture"
#endif

// Reads exactly `size` bytes at `offset`; false when the file is shorter or a read fails.
bool read_at(int fd, std::uint64_t offset, void* into, std::size_t size) {
    auto* out = static_cast<unsigned char*>(into);
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped; 0 means
    // the end of the file came first.
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// True when [offset, offset + length) lies inside a file of `file_size` bytes.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t file_size) {
    // Subtracting avoids offset + length, which could wrap past 64 bits and look small. With a
    // file of 1000 bytes, offset 900 and length 200, the test 200 <= 100 fails.
    return offset <= file_size && length <= file_size - offset;
}

std::optional<std::string> check_headers(int fd, std::uint64_t file_size) {
    Elf64_Ehdr header{};
    if (!read_at(fd, 0, &header, sizeof header)) return "shorter than an ELF header";
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_machine != kNativeMachine) {
        return "built for another machine";
    }
    if (header.e_type != ET_DYN) return "not a shared library";
    // The table is read straight into Elf64_Phdr entries, so their size must match; PN_XNUM says
    // that the real count is kept elsewhere.
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM) {
        return "damaged program header table";
    }
    const std::uint64_t table_size = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (!inside(header.e_phoff, table_size, file_size)) return "program headers past the end";

    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!read_at(fd, header.e_phoff, segments.data(), table_size)) {
        return "program headers cannot be read";
    }
    bool loadable = false;
    for (const Elf64_Phdr& segment : segments) {
        if (!inside(segment.p_offset, segment.p_filesz, file_size)) {
            return "cut short: a segment lies past the end of the file";
        }
        if (segment.p_type == PT_LOAD) {
            loadable = true;
            // In memory a segment may be longer than in the file (the rest is zero-filled), never
            // shorter.
            if (segment.p_filesz > segment.p_memsz) return "damaged segment sizes";
        }
    }
    if (!loadable) return "no loadable segment";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> elf_load_problem(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the file type test
    // below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::string(std::strerror(errno));
    struct stat info {};
    std::optional<std::string> problem;
    if (::fstat(fd, &info) != 0) {
        problem = std::string(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
    } else {
        problem = check_headers(fd, static_cast<std::uint64_t>(info.st_size));
    }
    ::close(fd);
    return problem;
}

}  // namespace platform
