// The edit part of an editable combo box: typing goes in at the caret or over the selection, as
// in a text box, and the caret follows.

#include <gtest/gtest.h>

#include <string>

#include "tests/forms/sample_form.h"
#include "vb/vb.h"

namespace {

class ComboCaret : public ::testing::Test {
  protected:
    ComboCaret() { form.Show(); }
    ~ComboCaret() override { form.UnloadForm(); }
    forms_test::SampleForm form;
};

TEST_F(ComboCaret, TypingReplacesTheSelectionAndGoesInAtTheCaret) {
    const struct {
        int start, length;
        const char* typed;
        const char* expected;
        int caret_after;
    } cases[] = {
        {0, 3, "8", "8", 1},     {1, 0, "8", "6800", 2}, {3, 0, "8", "6008", 4},
        {1, 2, "\b", "6", 1},    {1, 0, "\b", "00", 0},  {0, 0, "\b", "600", 0},
        {2, 5, "75", "6075", 4}, {9, 0, "1", "6001", 4},
    };
    for (const auto& c : cases) {
        form.Combo1.set_Text("600");
        ASSERT_TRUE(form.Combo1.user_select_text(c.start, c.length));
        ASSERT_TRUE(form.Combo1.user_type(c.typed));
        EXPECT_EQ(form.Combo1.Text(), c.expected) << c.start << "," << c.length << " " << c.typed;
        EXPECT_EQ(form.Combo1.SelStart(), c.caret_after) << c.expected;
        EXPECT_EQ(form.Combo1.SelLength(), 0);
    }
}

TEST_F(ComboCaret, TheProgramsTextPutsTheCaretAtTheStartAndBadPositionsAreErrors) {
    form.Combo1.set_Text("600");
    form.Combo1.set_SelStart(2);
    form.Combo1.set_Text("1250");
    EXPECT_EQ(form.Combo1.SelStart(), 0);
    EXPECT_THROW(form.Combo1.set_SelStart(-1), vb::RuntimeError);
    EXPECT_THROW(form.Combo1.set_SelLength(-1), vb::RuntimeError);
    form.Combo1.set_SelStart(2);
    form.Combo1.set_SelLength(10);
    EXPECT_EQ(form.Combo1.SelLength(), 2);
    EXPECT_FALSE(form.Combo2.user_select_text(0, 1));  // a pick list has no edit part
}

}  // namespace
