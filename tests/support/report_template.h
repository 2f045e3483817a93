#pragma once
// The committed report template (resources/tmp.xlsx), as ctest names it to the suites that
// build workbooks: the environment variable ZEM_TEMPLATE.

#include <string>

namespace test_support {

// The template's path. Throws (the running test fails with the reason) when ZEM_TEMPLATE is
// unset or empty, as when a suite's program is run by hand outside ctest.
std::string report_template_path();

}  // namespace test_support
