/*
 * Builds the spreadsheet error with its fixed number and throws it.
 */
#include "sheets/error.h"

#include <utility>

namespace sheets {

Error::Error(std::string message)
    : vb::RuntimeError(kSheetErrorNumber), message_(std::move(message)) {}

void fail(std::string message) {
    throw Error(std::move(message));
}

}  // namespace sheets
