#pragma once
// A caller's buffer of exactly the length a call declares, so that a byte read or written
// beyond it is caught. Lengths from 1 to 64 KiB come from the heap (the address sanitizer
// guards both ends); the empty buffer (whose single byte the sanitizer would allow) and longer
// ones are mapped pages that end exactly where a page that cannot be touched begins, so a
// 4 GiB declaration costs no memory and a step past it still faults.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace boardlib_test {

class CallerBuffer {
  public:
    explicit CallerBuffer(std::size_t length);
    ~CallerBuffer();
    CallerBuffer(const CallerBuffer&) = delete;
    CallerBuffer& operator=(const CallerBuffer&) = delete;

    // Null only when the pages could not be mapped.
    std::uint8_t* data() const { return data_; }
    std::size_t length() const { return length_; }

  private:
    std::size_t length_;
    std::unique_ptr<std::uint8_t[]> heap_;
    std::uint8_t* mapped_ = nullptr;
    std::size_t mapped_size_ = 0;
    std::uint8_t* data_ = nullptr;
};

}  // namespace boardlib_test
