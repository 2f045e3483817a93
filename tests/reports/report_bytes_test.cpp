/*
 * Checks the byte form in which reports are stored. Under ByLine each byte is raised by its line
 * number modulo nine while the CR LF pairs stay as they are; stored_report_bytes() then puts FF FE
 * in front. The closing zero already comes from rewrite_lines().
 */
#include "reports/report_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using reports::LineShift;
using reports::rewrite_lines;
using reports::stored_report_bytes;

// `lines` lines of "A", each ending in CR LF.
std::string lines_of_a(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "A\r\n";
    return text;
}

TEST(LineShift, RaisesEachByteByItsLineNumberModuloNine) {
    const std::string shifted = rewrite_lines(lines_of_a(12), LineShift::ByLine);
    const struct {
        int line;
        unsigned char stored;
    } cases[] = {{1, 0x42}, {2, 0x43}, {8, 0x49}, {9, 0x41}, {10, 0x42}, {12, 0x44}};
    for (const auto& c : cases) {
        // Each line is three bytes long, so line n starts at (n - 1) * 3.
        const auto at = static_cast<std::size_t>((c.line - 1) * 3);
        EXPECT_EQ(static_cast<unsigned char>(shifted[at]), c.stored) << "line " << c.line;
        EXPECT_EQ(shifted.substr(at + 1, 2), "\r\n") << "line " << c.line;
    }
}

TEST(LineShift, StoredFileIsPrefixShiftedTextAndOneZero) {
    const std::string text = lines_of_a(3);
    const std::string stored = stored_report_bytes(text, LineShift::ByLine);
    EXPECT_EQ(stored.size(), text.size() + 3);
    // The literal is split after \xFE because the B that follows is a hex digit and would be read
    // into the escape.
    EXPECT_EQ(stored, std::string("\xFF\xFE"
                                  "B\r\nC\r\nD\r\n",
                                  11) +
                          std::string(1, '\0'));
}

TEST(LineShift, ByteValuesPastFFWrapAround) {
    // Line 8 raises by 8: FA -> 02, F7 -> FF.
    std::string text = lines_of_a(7) + "\xFA\xF7\r\n";
    const std::string shifted = rewrite_lines(text, LineShift::ByLine);
    EXPECT_EQ(static_cast<unsigned char>(shifted[21]), 0x02);
    EXPECT_EQ(static_cast<unsigned char>(shifted[22]), 0xFF);
}

TEST(LineShift, LoneCrAndLoneLfAreOrdinaryBytes) {
    const std::string shifted = rewrite_lines("a\rb\nc\r\nd\r\n", LineShift::ByLine);
    EXPECT_EQ(shifted, std::string("b\x0E"
                                   "c\x0B"
                                   "d\r\nf\r\n",
                                   10) +
                           std::string(1, '\0'));
}

TEST(LineShift, ALastByteWithoutLineEndIsNotCarriedOver) {
    // The final b is replaced by a zero and the closing zero follows; empty text gets not even
    // that.
    EXPECT_EQ(rewrite_lines("ab", LineShift::ByLine), std::string("b\0\0", 3));
    EXPECT_EQ(rewrite_lines("x", LineShift::None), std::string("\0\0", 2));
    EXPECT_EQ(rewrite_lines("", LineShift::ByLine), "");
}

TEST(UnshiftedRewrite, KeepsEveryByteOfTheText) {
    const std::string text = "[PT Test Report]\r\nReport:=4100\r\n";
    EXPECT_EQ(stored_report_bytes(text, LineShift::None),
              std::string("\xFF\xFE", 2) + text + std::string(1, '\0'));
}

}  // namespace
