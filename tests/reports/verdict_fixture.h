#pragma once
// Real runs on the simulated set, then the CT report saved with its assessment: what the
// window, the report file and the workbook tell of the CT's verdict, read back.

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "sheets/range.h"
#include "tests/reports/report_ini_reader.h"
#include "tests/reports/simulated_set_fixture.h"
#include "tests/support/program/list_choice.h"
#include "tests/support/temp_folder.h"

namespace reports_test {

// The demo's nameplate is 300/5 A: a CT of `turns` turns has a ratio error of about
// (60 / turns - 1) x 100 %.
inline sim::TestSetConfig ct_of_turns(double turns) {
    sim::TestSetConfig config;
    config.dut.type = sim::DeviceUnderTest::Type::Ct;
    config.dut.ct.turns_ratio = turns;
    config.sequences.burden_test_amps = 5.0;
    return config;
}
inline constexpr double kMinus70Percent = 200;  // a 1000:5 CT
inline constexpr double kRightTurns = 60;       // a 300:5 CT

// What a save told: the window, the report file and the workbook.
struct SavedVerdict {
    std::string overall;     // TextBox73(11)
    std::string ratio_mark;  // TextBox73(6)
    int ratio_verdict = 0;
    std::string ratio_text;             // Text32
    std::string zem_assess;             // [Assess] CT Assess
    std::string zem_ratio;              // [Results] Ratio Error (%)
    std::string book_verdict;           // the first page's assessment line
    std::string book_ratio;             // the data sheet's ratio error
    std::array<std::string, 10> marks;  // TextBox73(0) to (9)
};

inline std::ostream& operator<<(std::ostream& out, const SavedVerdict& v) {
    out << "overall \"" << v.overall << "\", mark \"" << v.ratio_mark << "\", verdict "
        << v.ratio_verdict << ", Text32 \"" << v.ratio_text << "\", zem \"" << v.zem_assess
        << "\" / \"" << v.zem_ratio << "\", book \"" << v.book_verdict << "\" / \"" << v.book_ratio
        << "\", marks";
    for (const std::string& m : v.marks) out << " \"" << m << "\"";
    return out;
}

class VerdictInForceTest : public SimulatedSetTest {
  protected:
    static std::set<std::string> files_in(const std::filesystem::path& dir) {
        std::set<std::string> out;
        if (!std::filesystem::exists(dir)) return out;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            out.insert(entry.path().string());
        }
        return out;
    }

    // The file that appeared in `dir` since `before`.
    static std::optional<std::filesystem::path> new_file(const std::filesystem::path& dir,
                                                         const std::set<std::string>& before) {
        for (const std::string& name : files_in(dir)) {
            if (!before.contains(name)) return std::filesystem::path(name);
        }
        return std::nullopt;
    }

    std::filesystem::path book_day() const { return ct_root() / "Excel_Files" / "2024-05-06"; }

    // The operator saves the CT report with its assessment; what the window, the file and the
    // workbook then tell.
    SavedVerdict save(app::Form1& f) {
        const auto zem_before = files_in(ct_day());
        const auto book_before = files_in(book_day());
        f.Check17.set_Value(1);
        f.SSTab1.set_Tab(6);
        f.Text55.set_Text("run");
        EXPECT_TRUE(f.Command22.user_click());
        SavedVerdict v;
        v.overall = f.TextBox73[11].Text();
        v.ratio_mark = f.TextBox73[6].Text();
        v.ratio_verdict = f.ct_results.ratio_verdict;
        v.ratio_text = f.Text32.Text();
        for (std::size_t i = 0; i < v.marks.size(); ++i) {
            v.marks[i] = f.TextBox73[static_cast<int>(i)].Text();
        }
        const auto zem = new_file(ct_day(), zem_before);
        const auto book_path = new_file(book_day(), book_before);
        EXPECT_TRUE(zem && book_path) << "the save wrote no report file or no workbook";
        if (!zem || !book_path) return v;
        const auto report = read_sections(unshifted(test_support::read_bytes(*zem)));
        v.zem_assess = section(report, "Assess").at("CT Assess");
        v.zem_ratio = section(report, "Results").at("Ratio Error (%): ");
        const auto book = sheets::open_xlsx(book_path->string());
        EXPECT_TRUE(book);
        if (!book) return v;
        v.book_verdict = book->sheet("Report").range("G6").text();
        v.book_ratio = book->sheet("Sheet1").range("C51").text();
        return v;
    }

    // The evaluation button on the excitation page.
    void evaluate(app::Form1& f) {
        f.SSTab1.set_Tab(1);
        ASSERT_TRUE(f.Command1.Enabled());
        ASSERT_TRUE(f.Command1.user_click());
    }

    // The class chosen as the operator chooses it on the settings page.
    void choose_class(app::Form1& f, const std::string& type, const std::string& accuracy) {
        f.SSTab1.set_Tab(0);
        test_support::choose_in_list(f.Combo10, type);
        test_support::choose_in_list(f.Combo3, accuracy);
        ASSERT_EQ(f.ct_params[app::ct::ct_class], type);
        ASSERT_EQ(f.Combo3.Text(), accuracy);
    }
};

}  // namespace reports_test
