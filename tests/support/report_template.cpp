#include "tests/support/report_template.h"

#include <cstdlib>
#include <stdexcept>

namespace test_support {

std::string report_template_path() {
    const char* path = std::getenv("ZEM_TEMPLATE");
    if (path == nullptr || *path == '\0') {
        throw std::runtime_error(
            "ZEM_TEMPLATE is not set: it names the report template (resources/tmp.xlsx of the "
            "source tree); ctest sets it, a suite run by hand needs it in its environment");
    }
    return path;
}

}  // namespace test_support
