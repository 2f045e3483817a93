#pragma once
// A refused spreadsheet operation: a sheet, range or shape that does not exist, an address that
// is not one, a file that cannot be read or written. It is a run-time error with the number the
// spreadsheet's automation gives such failures (1004), so that the callers' error regimes treat
// it as they treat any other run-time error.

#include <string>

#include "vb/error.h"

namespace sheets {

inline constexpr int kSheetErrorNumber = 1004;

class Error : public vb::RuntimeError {
  public:
    explicit Error(std::string message);
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

[[noreturn]] void fail(std::string message);

}  // namespace sheets
