// Names folded as the disks fold them: the table against the Unicode data it was made from, and
// the names that meet as twins (fullwidth letters from a Chinese input method, accented Latin,
// Greek, Cyrillic) where ASCII folding alone would keep them apart.

#include "sync/case_folding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "sync/compare_table.h"

namespace {

constexpr const char* kCaseFolding = "/usr/share/unicode/CaseFolding.txt";

TEST(CaseFolding, EveryCodePointFoldsAsTheUnicodeDataSays) {
    std::ifstream data(kCaseFolding);
    if (!data) GTEST_SKIP() << kCaseFolding << " is missing (Debian's unicode-data package)";
    std::map<char32_t, char32_t> folds;
    for (std::string line; std::getline(data, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string code, status, mapping;
        if (!std::getline(fields, code, ';') || !std::getline(fields, status, ';') ||
            !std::getline(fields, mapping, ';'))
            continue;
        if (status.find_first_of("CS") == std::string::npos) continue;
        folds[static_cast<char32_t>(std::stoul(code, nullptr, 16))] =
            static_cast<char32_t>(std::stoul(mapping, nullptr, 16));
    }
    ASSERT_GT(folds.size(), 1400u);
    int wrong = 0;
    for (char32_t c = 0; c <= 0x10FFFF && wrong < 10; ++c) {
        const auto it = folds.find(c);
        const char32_t expected = it == folds.end() ? c : it->second;
        if (zsync::fold_case(c) != expected) {
            ++wrong;
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << " folds to U+"
                          << static_cast<unsigned>(zsync::fold_case(c)) << ", not U+"
                          << static_cast<unsigned>(expected);
        }
    }
}

TEST(CaseFolding, NamesThatDifferOnlyInCaseMeet) {
    const struct {
        const char* what;
        const char* one;
        const char* other;
    } twins[] = {
        {"ASCII", "Report.zem", "REPORT.ZEM"},
        {"fullwidth", "ＣＴ１.zem", "ｃｔ１.zem"},
        {"Latin-1", "É1.zem", "é1.zem"},
        {"Latin-1, the whole name", "ÀÉÎÕÜÇÑØÞ.zem", "àéîõüçñøþ.zem"},
        {"Latin Extended", "ŁĄŻŚĆŇŮŐ.zem", "łążśćňůő.zem"},
        {"Greek, a final sigma", "ΣΟΦΟΣ.zem", "σοφος.zem"},
        {"Cyrillic", "ОТЧЁТ.zem", "отчёт.zem"},
        {"a letter of four bytes (Deseret)", "\U00010400.zem", "\U00010428.zem"},
        {"the Kelvin sign", "\u212A.zem", "k.zem"},
        // One normal form, whether a name was written composed or decomposed.
        {"composed and decomposed", "É1.zem",
         "E\u0301"
         "1.zem"},
        {"composed and decomposed, another case", "é1.zem",
         "E\u0301"
         "1.zem"},
        {"marks in either order", "a\u0323\u0302.zem", "a\u0302\u0323.zem"},
        {"composed marks in either order", "\u1EAD.zem", "\u00E2\u0323.zem"},
        {"the Ångström sign", "\u212B.zem", "a\u030A.zem"},
        {"a Hangul syllable and its letters", "\uD55C.zem", "\u1112\u1161\u11AB.zem"},
    };
    for (const auto& t : twins) {
        EXPECT_EQ(zsync::name_key(t.one), zsync::name_key(t.other)) << t.what;
        EXPECT_TRUE(zsync::has_case_twins({t.one, t.other})) << t.what;
    }
    const struct {
        const char* what;
        const char* one;
        const char* other;
    } apart[] = {
        {"another letter", "É1.zem", "E1.zem"},
        {"Chinese", "报告.zem", "報告.zem"},
        {"halfwidth and fullwidth", "CT1.zem", "ＣＴ１.zem"},
        {"a dotless i (simple folding keeps it)", "fıle.zem", "file.zem"},
        {"a sharp s (simple folding keeps it)", "Straße", "STRASSE"},
        {"a mark on another letter", "a\u0301e.zem", "ae\u0301.zem"},
    };
    for (const auto& t : apart)
        EXPECT_NE(zsync::name_key(t.one), zsync::name_key(t.other)) << t.what;
}

TEST(CaseFolding, BytesThatAreNoUtf8StayAsTheyAre) {
    const std::string names[] = {"\xff.zem",         "a\xc3",
                                 "\xed\xa0\x80",     "\xc0\xaf",
                                 "\xf4\x90\x80\x80", std::string("a\0b", 3)};
    for (const std::string& name : names) EXPECT_EQ(zsync::fold_case(name), name);
    EXPECT_EQ(zsync::fold_case("\xff"
                               "ABC"),
              "\xff"
              "abc");
}

TEST(CaseFolding, TwinsOfAnyCaseAreMatchedAsTwins) {
    // Each destination name meets one source name; the other of a pair is a twin.
    const std::vector<zsync::NameMatch> matches =
        zsync::match_names({"ＣＴ１.zem", "ｃｔ１.zem", "É1.zem", "é1.zem"}, {"ｃｔ１.zem"});
    ASSERT_EQ(matches.size(), 4u);
    EXPECT_EQ(matches[0].kind, zsync::NameMatch::kTwin);
    EXPECT_EQ(matches[1].kind, zsync::NameMatch::kMatched);
    EXPECT_EQ(matches[2].kind, zsync::NameMatch::kNew);
    EXPECT_EQ(matches[3].kind, zsync::NameMatch::kTwin);
}

}  // namespace
