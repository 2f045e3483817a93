#pragma once
// The name of a parameterised test case made from a text of the case ("CT excitation",
// "kind=16,fw=11.06.00.00"): GoogleTest takes only letters, digits and '_' in a case's name, so
// every other character becomes '_'. A named case keeps its name from build to build, so that
// `ctest -R` with a copied name finds it anywhere.

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

inline std::string case_name(std::string_view text) {
    std::string name(text);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

}  // namespace test_support
