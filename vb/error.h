#pragma once
// VB run-time errors: a C++ exception that carries the VB error number, so that the handlers
// that catch run-time errors can show it ("错误码 6").

#include <stdexcept>

namespace vb {

inline constexpr int kOverflow = 6;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;

class RuntimeError : public std::runtime_error {
  public:
    explicit RuntimeError(int number);
    int number() const { return number_; }

  private:
    int number_;
};

[[noreturn]] void raise(int number);

}  // namespace vb
