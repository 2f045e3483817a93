#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace test_support {

namespace {

std::string safe_label(const std::string& label) {
    std::string text = label;
    if (text.empty()) {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        text = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    }
    for (char& c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    if (text.size() > 80) text.resize(80);
    return text;
}

}  // namespace

TempFolder::TempFolder(const std::string& label) {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / ("zem-" + safe_label(label) + "-XXXXXX"))
            .string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot create a folder from " + pattern);
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::write_file(const std::filesystem::path& relative,
                                             const std::string& bytes) const {
    const std::filesystem::path full = path_ / relative;
    write_bytes(full, bytes);
    return full;
}

std::string TempFolder::read_file(const std::filesystem::path& relative) const {
    return read_bytes(path_ / relative);
}

std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace test_support
