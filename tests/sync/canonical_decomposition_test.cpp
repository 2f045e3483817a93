// Names in one normal form: the decomposition against the Unicode data's own test of the
// normal forms, and the names the disks store in either form.

#include "sync/canonical_decomposition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sync/utf8.h"

namespace {

constexpr const char* kNormalizationTest = "/usr/share/unicode/NormalizationTest.txt.bz2";

// A field of the test's file ("1E0A 0323") as UTF-8.
std::string utf8_of(const std::string& field) {
    std::istringstream codes(field);
    std::string out;
    for (std::string code; codes >> code;)
        zsync::append_utf8(static_cast<char32_t>(std::stoul(code, nullptr, 16)), out);
    return out;
}

// Every line of the Unicode data's test of the normal forms: the decomposition of each of the first
// three columns is the third, of the last two the fifth.
TEST(CanonicalDecomposition, EveryCaseOfTheUnicodeNormalizationTest) {
    if (std::FILE* probe = std::fopen(kNormalizationTest, "rb"))
        std::fclose(probe);
    else
        GTEST_SKIP() << kNormalizationTest << " is missing (Debian's unicode-data package)";
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> data(
        ::popen((std::string("bzcat ") + kNormalizationTest).c_str(), "r"), ::pclose);
    ASSERT_TRUE(data);
    std::string text;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, data.get())) > 0;)
        text.append(buffer, n);
    if (text.empty()) GTEST_SKIP() << "bzcat cannot read " << kNormalizationTest;
    std::istringstream lines(text);
    int cases = 0;
    int wrong = 0;
    for (std::string line; std::getline(lines, line) && wrong < 10;) {
        if (line.empty() || line[0] == '#' || line[0] == '@') continue;
        std::vector<std::string> columns;
        std::istringstream fields(line.substr(0, line.find('#')));
        for (std::string field; std::getline(fields, field, ';');) columns.push_back(field);
        if (columns.size() < 5) continue;
        ++cases;
        for (std::size_t i = 0; i < 5; ++i) {
            const std::string expected = utf8_of(columns[i < 3 ? 2 : 4]);
            if (zsync::canonical_decomposition(utf8_of(columns[i])) != expected) {
                ++wrong;
                ADD_FAILURE() << "column " << i + 1 << " of: " << line;
            }
        }
    }
    EXPECT_GT(cases, 19000);
}

TEST(CanonicalDecomposition, BytesThatAreNoUtf8StayAsTheyAreAndEndARunOfMarks) {
    const std::string names[] = {"\xff.zem", "a\xc3", "\xed\xa0\x80", std::string("a\0b", 3)};
    for (const std::string& name : names) EXPECT_EQ(zsync::canonical_decomposition(name), name);
    // "É", a stray byte, then a mark of a lower class than the accent: not moved past the byte.
    EXPECT_EQ(zsync::canonical_decomposition("\u00C9\xff\u0323"), "E\u0301\xff\u0323");
    EXPECT_EQ(zsync::canonical_decomposition("plain.zem"), "plain.zem");
}

}  // namespace
