#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/sample_form.h"
#include "tests/support/test_runtime.h"

namespace {

using forms_test::SampleForm;
using Calls = std::vector<std::string>;

class OperatorActions : public ::testing::Test {
  protected:
    OperatorActions() { form.Show(); }
    ~OperatorActions() override { form.UnloadForm(); }
    SampleForm form;
};

TEST_F(OperatorActions, MaxLengthAndLockedBindTypingOnly) {
    form.Text1.set_MaxLength(3);
    form.Text1.set_Text("123456");  // code may set a longer text
    EXPECT_EQ(form.Text1.Text(), "123456");
    form.Text1.set_Text("");
    EXPECT_TRUE(form.Text1.user_type("12345"));
    EXPECT_EQ(form.Text1.Text(), "123");
    EXPECT_TRUE(form.Text1.user_set_text("abcdef"));  // a paste is cut as well
    EXPECT_EQ(form.Text1.Text(), "abc");

    form.Text1.set_MaxLength(0);
    form.Text1.set_Locked(true);
    form.Text1.user_type("x");
    EXPECT_FALSE(form.Text1.user_set_text("zzz"));
    EXPECT_EQ(form.Text1.Text(), "abc");
    form.Text1.set_Text("code");
    EXPECT_EQ(form.Text1.Text(), "code");
}

TEST_F(OperatorActions, TypingCountsCharactersAndRaisesChangePerKey) {
    form.Text1.set_MaxLength(2);
    form.calls.clear();
    form.Text1.user_type("测试x");
    EXPECT_EQ(form.Text1.Text(), "测试");
    EXPECT_EQ(form.calls, (Calls{"Text1_Change:测", "Text1_Change:测试"}));
    form.Text1.user_select(0, 1);
    form.Text1.user_type("a");  // replaces the selection
    EXPECT_EQ(form.Text1.Text(), "a试");
    EXPECT_EQ(form.Text1.SelStart(), 1);
    form.Text1.user_type("\b");
    EXPECT_EQ(form.Text1.Text(), "试");
}

TEST_F(OperatorActions, DisabledFrameBlocksItsChildrenWhoseEnabledStays) {
    form.Frame1.set_Enabled(false);
    EXPECT_TRUE(form.Text2.Enabled());
    EXPECT_FALSE(form.Text2.takes_input());
    EXPECT_FALSE(form.Text2.user_type("1"));
    EXPECT_FALSE(form.Option3.user_click());
    EXPECT_EQ(form.Text2.Text(), "");
    form.Text2.set_Text("code still writes");  // program writes are not blocked
    form.Frame1.set_Enabled(true);
    EXPECT_TRUE(form.Option3.user_click());
    EXPECT_TRUE(form.Option3.Value());

    form.Frame1.set_Visible(false);  // a hidden container hides and blocks as well
    EXPECT_FALSE(form.Text2.shown());
    EXPECT_FALSE(form.Text2.user_focus());
}

TEST_F(OperatorActions, ClicksRaiseWhatTheControlDoes) {
    form.calls.clear();
    form.Check1.user_click();
    form.Check1.user_click();
    form.Check1.set_Value(2);
    form.Check1.user_click();  // greyed goes to checked
    form.Command1.user_click();
    form.Label1.user_click();
    form.Combo1.AddItem("a");
    form.Combo1.user_select(0);
    form.Command1.set_Enabled(false);
    EXPECT_FALSE(form.Command1.user_click());
    EXPECT_EQ(form.calls,
              (Calls{"Check1_Click:1", "Check1_Click:0", "Check1_Click:2", "Check1_Click:1",
                     "Command1_Click", "Label1_Click", "Combo1_Click:a"}));
}

TEST_F(OperatorActions, TypingIntoAnEditableComboRaisesChangeADropDownListTakesNoText) {
    form.Combo1.AddItem("10");
    form.calls.clear();
    EXPECT_TRUE(form.Combo1.user_type("10"));
    EXPECT_EQ(form.calls, (Calls{"Combo1_Change:1", "Combo1_Change:10"}));
    EXPECT_EQ(form.Combo1.ListIndex(), 0);  // the typed text matches the item
    EXPECT_FALSE(form.Combo2.user_type("x"));
    EXPECT_FALSE(form.Combo2.user_set_text("x"));
}

TEST_F(OperatorActions, KeyPreviewLetsTheFormSeeAndCancelKeysFirst) {
    Calls seen;
    form.KeyUp = [&](int& key, int) {
        seen.push_back("form " + std::to_string(key));
        if (key == 114) key = 0;  // F3 is the form's
    };
    form.Text1.KeyUp = [&](int& key, int) { seen.push_back("Text1 " + std::to_string(key)); };
    form.KeyPress = [&](int& ascii) {
        if (ascii == 'x') ascii = 0;
    };
    form.Text1.user_focus();
    form.user_key_up(113);  // KeyPreview off: only the control
    form.set_KeyPreview(true);
    form.user_key_up(113);
    form.user_key_up(114);
    EXPECT_EQ(seen, (Calls{"Text1 113", "form 113", "Text1 113", "form 114"}));
    form.Text1.user_type("axb");
    EXPECT_EQ(form.Text1.Text(), "ab");
}

TEST_F(OperatorActions, FocusMovesWithLostFocusBeforeGotFocus) {
    Calls seen;
    form.Text1.GotFocus = [&] { seen.push_back("Text1 got"); };
    form.Text1.LostFocus = [&] { seen.push_back("Text1 lost"); };
    form.Combo1.GotFocus = [&] { seen.push_back("Combo1 got"); };
    form.Text1.user_focus();
    form.Combo1.user_focus();
    EXPECT_EQ(seen, (Calls{"Text1 got", "Text1 lost", "Combo1 got"}));
    EXPECT_EQ(form.ActiveControl(), &form.Combo1);
    EXPECT_FALSE(form.Label1.user_focus());
}

TEST(OperatorEvents, GatedEventsWaitForTheHandlerAndFollowIt) {
    test_support::ScopedRuntime rt;
    SampleForm form;
    form.Show();
    Calls order;
    form.Command1.Click = [&] {
        order.push_back("click begins");
        platform::runtime().post([&] { order.push_back("serial event"); });
        order.push_back("click ends");
    };
    form.Command1.user_click();
    EXPECT_EQ(order, (Calls{"click begins", "click ends", "serial event"}));
    form.UnloadForm();
}

TEST(FormLifeCycle, LoadShowUnloadWithCancelAndTheRegistry) {
    SampleForm form;
    Calls seen;
    int cancel_next = 1;
    form.Load = [&] { seen.push_back("Load"); };
    form.Activate = [&] { seen.push_back("Activate"); };
    form.QueryUnload = [&](int& cancel, int mode) {
        seen.push_back("QueryUnload " + std::to_string(mode));
        cancel = cancel_next;
    };
    form.Unload = [&](int&) { seen.push_back("Unload"); };
    form.unloaded.connect([&](forms::Form&) { seen.push_back("unloaded"); });
    EXPECT_FALSE(form.Loaded());
    form.Show();
    form.Show();
    EXPECT_TRUE(form.Visible());
    ASSERT_EQ(forms::Forms().size(), 1u);
    EXPECT_EQ(forms::Forms()[0], &form);

    EXPECT_FALSE(form.user_close());  // cancelled
    EXPECT_TRUE(form.Loaded());
    cancel_next = 0;
    EXPECT_TRUE(form.user_close());
    EXPECT_FALSE(form.Loaded());
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(forms::Forms().empty());
    EXPECT_EQ(seen,
              (Calls{"Load", "Activate", "QueryUnload 0", "QueryUnload 0", "Unload", "unloaded"}));
}

TEST(FormLifeCycle, ControlsOfAHiddenFormTakeNoInput) {
    SampleForm form;
    EXPECT_FALSE(form.Command1.user_click());
    form.Show();
    EXPECT_TRUE(form.Command1.user_click());
    form.Hide();
    EXPECT_FALSE(form.Command1.user_click());
}

}  // namespace
