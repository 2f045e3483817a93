/*
 * Gives each test a block of memory of the asked length, taken either from the heap or from pages
 * mapped in front of a forbidden one. data_ points into whichever was chosen, and only the mapping
 * is released by hand.
 */
#include "tests/boardlib/caller_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace boardlib_test {

namespace {

constexpr std::size_t kHeapLimit = 64 * 1024;

}  // namespace

CallerBuffer::CallerBuffer(std::size_t length) : length_(length) {
    if (length > 0 && length <= kHeapLimit) {
        heap_.reset(new std::uint8_t[length]());
        data_ = heap_.get();
        return;
    }
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t pages = length == 0 ? 1 : (length + page - 1) / page;
    mapped_size_ = (pages + 1) * page;
    void* area = ::mmap(nullptr, mapped_size_, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (area == MAP_FAILED) {
        mapped_size_ = 0;
        return;
    }
    mapped_ = static_cast<std::uint8_t*>(area);
    ::mprotect(mapped_ + pages * page, page, PROT_NONE);
    // With 4096-byte pages, 70000 bytes take 18 pages (73728), so data_ starts 3728 bytes in; for
    // length 0 it is the forbidden page itself.
    data_ = mapped_ + pages * page - length;
}

CallerBuffer::~CallerBuffer() {
    if (mapped_ != nullptr) ::munmap(mapped_, mapped_size_);
}

}  // namespace boardlib_test
