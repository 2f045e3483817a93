#include "forms/layout_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/combo_box.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/grid.h"
#include "forms/label.h"
#include "forms/picture_box.h"
#include "forms/serial_control.h"
#include "forms/status_bar.h"
#include "forms/tab_strip.h"
#include "forms/text_box.h"
#include "forms/timer.h"

namespace {

class LayoutForm : public forms::Form {
  public:
    LayoutForm() : Form("LayoutForm") {
        TextBox73.bind(&forms::TextBox::Change, [this](int i) { changes.push_back(i); });
        Combo10.Click = [this] { changes.push_back(-10); };
    }
    forms::TabStrip SSTab1{*this, "SSTab1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::PictureBox Picture1{*this, "Picture1"};
    forms::ControlArray<forms::TextBox> TextBox73{*this, "TextBox73"};
    forms::ComboBox Combo10{*this, "Combo10"};
    forms::Label Label1{*this, "Label1"};
    forms::Label Label2{*this, "Label2"};  // not in the file: keeps its defaults
    forms::Grid MSFlexGrid1{*this, "MSFlexGrid1"};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};
    forms::IntervalTimer Timer1{*this, "Timer1"};
    forms::SerialControl MSComm4{*this, "MSComm4"};
    std::vector<int> changes;
};

std::string fixture(const std::string& name) {
    return std::string(ZEM_FORMS_FIXTURES) + "/" + name;
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LayoutLoader, AppliesEveryPropertyWithoutRaisingEvents) {
    LayoutForm form;
    const auto problems = forms::load_layout_file(form, fixture("LayoutForm.layout"));
    EXPECT_TRUE(problems.empty()) << forms::describe(problems, "LayoutForm.layout");
    EXPECT_TRUE(form.changes.empty());

    EXPECT_EQ(form.Caption(), "测试窗口");
    EXPECT_TRUE(form.KeyPreview());
    EXPECT_EQ(form.Width(), 12000);
    EXPECT_EQ(form.SSTab1.Tabs(), 3);
    EXPECT_EQ(form.SSTab1.TabCaption(1), "CT励磁特性");
    EXPECT_FALSE(form.SSTab1.TabEnabled(2));
    EXPECT_EQ(form.Frame1.Container(), &form.SSTab1);
    EXPECT_EQ(form.Frame1.ContainerPage(), 1);
    EXPECT_EQ(form.Picture1.Container(), &form.Frame1);
    EXPECT_EQ(form.Picture1.BackColor(), vb::RGB(192, 255, 255));
    EXPECT_EQ(form.Picture1.ScaleWidth(), 7800);  // twips, following the loaded size

    ASSERT_TRUE(form.TextBox73.exists(5) && form.TextBox73.exists(11));
    EXPECT_EQ(form.TextBox73[11].Text(), "√");
    EXPECT_EQ(form.TextBox73[11].MaxLength(), 6);
    EXPECT_EQ(form.TextBox73[11].Font(), (forms::Font{"宋体", 12, true, false, false}));
    EXPECT_EQ(form.TextBox73[11].ForeColor(), vb::RGB(0, 0, 255));
    EXPECT_EQ(form.TextBox73[11].Container(), &form.Frame1);
    EXPECT_EQ(form.TextBox73[5].Text(), "×");

    EXPECT_EQ(form.Combo10.Style(), forms::ComboBox::kDropDownList);
    EXPECT_EQ(form.Combo10.items(), (std::vector<std::string>{"?", "P", "M", "PR", "PX"}));
    EXPECT_EQ(form.Combo10.ListIndex(), 1);
    EXPECT_EQ(form.Combo10.Text(), "P");
    EXPECT_EQ(form.Combo10.ToolTipText(), "GB20840.2");
    EXPECT_EQ(form.Label1.Alignment(), 2);
    EXPECT_FALSE(form.Label1.Visible());
    EXPECT_TRUE(form.Label2.Visible());
    EXPECT_EQ(form.Label2.Caption(), "");

    EXPECT_EQ(form.MSFlexGrid1.Rows(), 5);
    EXPECT_EQ(form.MSFlexGrid1.FixedCols(), 0);
    EXPECT_EQ(form.MSFlexGrid1.ColWidth(0), 1472);
    EXPECT_EQ(form.MSFlexGrid1.RowHeight(4), 390);
    EXPECT_EQ(form.MSFlexGrid1.TextMatrix(0, 2), "         1% ");

    ASSERT_EQ(form.StatusBar1.PanelCount(), 2);
    EXPECT_EQ(form.StatusBar1.Panels(1).Text(), "就绪");
    EXPECT_EQ(form.StatusBar1.Panels("Panel5").Style(), forms::Panel::kTime);

    EXPECT_EQ(form.Timer1.Interval(), 4000);
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_EQ(form.MSComm4.CommPort(), 4);
    EXPECT_EQ(form.MSComm4.RThreshold(), 4);
    EXPECT_EQ(form.MSComm4.InputMode(), 1);
}

TEST(LayoutLoader, ReportsEachProblemWithItsLineAndAppliesTheRest) {
    LayoutForm form;
    const auto problems = forms::load_layout_file(form, fixture("Damaged.layout"));
    std::vector<int> lines;
    for (const auto& p : problems) lines.push_back(p.line);
    // Visible on the form; Text99; Label vs ComboBox; Colour; ListIndex 9; Style "2";
    // unquoted list item; unterminated text; array without index; index on a non-array;
    // index out of range; no equals sign; Label1 twice; Rows too large; TextArray outside;
    // then the containers: Nowhere, and Label1 inside itself.
    EXPECT_EQ(lines,
              (std::vector<int>{3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 16, 23, 24, 26, 28, 18, 22}))
        << forms::describe(problems, "Damaged.layout");
    EXPECT_NE(problems[1].message.find("Text99"), std::string::npos);
    EXPECT_EQ(form.Caption(), "still applied");
    EXPECT_EQ(form.TextBox73[2].Text(), "applied");
    EXPECT_EQ(form.Label1.Caption(), "applied too");
    EXPECT_EQ(form.MSFlexGrid1.Cols(), 3);
    EXPECT_TRUE(form.Combo10.items().empty());
}

TEST(LayoutLoader, AWrongFormOrAMissingFileAppliesNothing) {
    LayoutForm form;
    auto problems = forms::load_layout(form, "form Form1\nCaption = \"x\"\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(form.Caption(), "");
    problems = forms::load_layout(form, "Caption = \"x\"\n");
    ASSERT_EQ(problems.size(), 1u);
    problems = forms::load_layout(form, "");
    ASSERT_EQ(problems.size(), 1u);
    problems = forms::load_layout_file(form, fixture("does-not-exist.layout"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 0);
}

// The number of lines of a text (a last line without its end counts).
int lines_of(const std::string& text) {
    const auto ends = std::count(text.begin(), text.end(), '\n');
    return static_cast<int>(ends) + (text.empty() || text.back() == '\n' ? 0 : 1);
}

TEST(LayoutLoader, EveryTruncationAndByteDamageOfAGoodFileLoadsWithoutHarm) {
    const std::string good = read(fixture("LayoutForm.layout"));
    ASSERT_FALSE(good.empty());
    const std::string header = "form LayoutForm";
    const std::size_t header_end = good.find(header) + header.size();
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        // A file cut short: a whole file refused while its header is incomplete; else only
        // the line cut in two may be reported, and nothing when the cut falls on a line end.
        const std::string prefix = good.substr(0, cut);
        LayoutForm form;
        const auto problems = forms::load_layout(form, prefix);
        const std::string listed = forms::describe(problems, "cut");
        if (cut < header_end) {
            EXPECT_EQ(problems.size(), 1u) << listed;
        } else if (prefix.back() == '\n') {
            EXPECT_TRUE(problems.empty()) << listed;
        } else {
            EXPECT_LE(problems.size(), 1u) << listed;
            for (const auto& p : problems) EXPECT_EQ(p.line, lines_of(prefix)) << listed;
        }
        // One byte damaged: whatever is reported names a line of the file and what is wrong.
        std::string damaged = good;
        damaged[cut] = static_cast<char>(cut * 37 % 256);
        LayoutForm other;
        for (const auto& p : forms::load_layout(other, damaged)) {
            EXPECT_GE(p.line, 0);
            EXPECT_LE(p.line, lines_of(damaged));
            EXPECT_FALSE(p.message.empty());
        }
    }
}

}  // namespace
