#pragma once
// Reads a form's layout file (format: forms/LAYOUT.md) and applies it to the form's member
// controls by name and index. No events are raised. Entries that name no member, wrong types,
// unknown properties and bad values are collected as problems (the rest still applies);
// a damaged file never crashes the loader. Members absent from the file keep their defaults.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Form;

struct LayoutProblem {
    int line = 0;  // 1-based; 0 for the file as a whole
    std::string message;
};

std::vector<LayoutProblem> load_layout(Form& form, std::string_view text);
std::vector<LayoutProblem> load_layout_file(Form& form, const std::filesystem::path& path);

// "Form1.layout:12: no control named Text99" style text of a problem list.
std::string describe(const std::vector<LayoutProblem>& problems, const std::string& source);

}  // namespace forms
