#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "forms/errors.h"
#include "tests/forms/sample_form.h"
#include "tests/vb/error_of.h"

namespace {

using forms_test::SampleForm;
using Calls = std::vector<std::string>;

using vb_test::error_of;

TEST(ProgrammaticWrites, RaiseTheirEventOnceBeforeTheSetterReturnsAndNothingForTheSameValue) {
    struct Case {
        const char* what;
        std::function<void(SampleForm&)> write;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"text", [](SampleForm& f) { f.Text1.set_Text("12"); }, {"Text1_Change:12"}},
        {"text same value", [](SampleForm& f) { f.Text1.set_Text(""); }, {}},
        {"editable combo text", [](SampleForm& f) { f.Combo1.set_Text("x"); }, {"Combo1_Change:x"}},
        {"list index sets text, Click only",
         [](SampleForm& f) {
             f.Combo1.AddItem("a");
             f.Combo1.AddItem("b");
             f.Combo1.set_ListIndex(1);
         },
         {"Combo1_Click:b"}},
        {"list index same value",
         [](SampleForm& f) {
             f.Combo1.AddItem("a");
             f.Combo1.set_ListIndex(-1);
         },
         {}},
        {"drop-down list text selects the item",
         [](SampleForm& f) {
             f.Combo2.AddItem("50Hz");
             f.Combo2.AddItem("60Hz");
             f.Combo2.set_Text("60Hz");
         },
         {"Combo2_Click:60Hz"}},
        {"check box value", [](SampleForm& f) { f.Check1.set_Value(1); }, {"Check1_Click:1"}},
        {"check box same value", [](SampleForm& f) { f.Check1.set_Value(0); }, {}},
        {"option true", [](SampleForm& f) { f.Option1.set_Value(true); }, {"Option1_Click"}},
        {"option false raises nothing", [](SampleForm& f) { f.Option1.set_Value(false); }, {}},
        {"button value true clicks",
         [](SampleForm& f) { f.Command1.set_Value(true); },
         {"Command1_Click"}},
        {"array element change carries the index",
         [](SampleForm& f) { f.TextBox73.Load(11).set_Text("v"); },
         {"TextBox73_Change(11)"}},
        {"AddItem, Clear, Caption, Enabled, RemoveItem raise nothing",
         [](SampleForm& f) {
             f.Combo1.AddItem("a");
             f.Combo1.RemoveItem(0);
             f.Combo1.AddItem("b");
             f.Combo1.Clear();
             f.Label1.set_Caption("c");
             f.Command1.set_Caption("d");
             f.Text1.set_Enabled(false);
             f.Frame1.set_Caption("e");
         },
         {}},
    };
    for (const Case& c : cases) {
        SampleForm form;
        c.write(form);
        EXPECT_EQ(form.calls, c.expected) << c.what;
    }
}

TEST(ProgrammaticWrites, EventRunsNestedInsideTheSetter) {
    SampleForm form;
    std::vector<std::string> order;
    form.Check1.Click = [&] {
        order.push_back("click sees " + std::to_string(form.Check1.Value()));
        form.Text1.set_Text("from click");
    };
    form.Text1.Change = [&] { order.push_back("change inside click"); };
    form.Check1.set_Value(1);
    order.push_back("after setter");
    EXPECT_EQ(order, (Calls{"click sees 1", "change inside click", "after setter"}));
}

// A filter in the style of the program's digit filters: it works on its own copy of the text,
// and every write of its own re-enters it.
void temperature_filter(forms::TextBox& box) {
    const std::string s = box.Text();
    int minus = 0;
    int dots = 0;
    for (char c : s) {
        minus += c == '-';
        dots += c == '.';
    }
    if (minus >= 2) {
        box.set_Text("");
        return;
    }
    if (s.size() > 5) box.set_Text(s.substr(0, s.size() - 1));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0)) continue;
        if (c == '-') {
            box.set_Text(s.substr(0, i));
            continue;
        }
        box.set_Text(i == 0 ? "" : s.substr(0, i));
        return;
    }
    if ((!s.empty() && s[0] == '.') || dots >= 2) box.set_Text("");
}

void digits_only_filter(forms::TextBox& box) {
    const std::string s = box.Text();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') {
            box.set_Text(s.substr(0, i) + s.substr(i + 1));
            return;
        }
    }
}

TEST(ReentrantFilters, LastWriteWinsAndEveryWriteRunsTheHandlerAgain) {
    struct Case {
        void (*filter)(forms::TextBox&);
        const char* written;
        const char* final_text;
        Calls runs;  // the text each run of the handler saw
    };
    const std::vector<Case> cases = {
        {digits_only_filter, "1a23", "123", {"1a23", "123"}},
        {digits_only_filter, "a1b2c", "12", {"a1b2c", "1b2c", "12c", "12"}},
        {temperature_filter, "-5", "-5", {"-5"}},
        {temperature_filter, "5-", "5", {"5-", "5"}},
        {temperature_filter, "--5", "", {"--5", ""}},
        {temperature_filter, "1a23", "1", {"1a23", "1"}},
        {temperature_filter, ".5", "", {".5", ""}},
        // The nested runs empty the box; the outer run then writes "" again: no further run.
        {temperature_filter, "25.5.1", "", {"25.5.1", "25.5.", ""}},
    };
    for (const Case& c : cases) {
        SampleForm form;
        Calls runs;
        form.Text1.Change = [&] {
            runs.push_back(form.Text1.Text());
            c.filter(form.Text1);
        };
        form.Text1.set_Text(c.written);
        EXPECT_EQ(form.Text1.Text(), c.final_text) << c.written;
        EXPECT_EQ(runs, c.runs) << c.written;
    }
}

TEST(ComboBox, TextAndListIndexStayConsistent) {
    SampleForm form;
    forms::ComboBox& combo = form.Combo1;
    combo.set_Text("1");  // written before the items: matches nothing
    for (const char* item : {"0.8", "1.0"}) combo.AddItem(item);
    EXPECT_EQ(combo.Text(), "1");
    EXPECT_EQ(combo.ListIndex(), -1);

    combo.set_Text("1.0");  // the text matches an item: selected without Click
    EXPECT_EQ(combo.ListIndex(), 1);
    combo.AddItem("0.5", 0);  // inserting before the selection moves it
    EXPECT_EQ(combo.ListIndex(), 2);
    combo.RemoveItem(2);  // removing the selection leaves the edit text
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), "1.0");
    EXPECT_EQ(form.calls, (Calls{"Combo1_Change:1", "Combo1_Change:1.0"}));

    EXPECT_EQ(combo.List(7), "");
    EXPECT_EQ(error_of([&] { combo.set_ListIndex(5); }), forms::err::kInvalidPropertyValue);
    EXPECT_EQ(error_of([&] { combo.set_List(9, "x"); }), forms::err::kSubscriptOutOfRange);
    EXPECT_EQ(error_of([&] { combo.AddItem("x", 9); }), forms::err::kInvalidProcedureCall);
    EXPECT_EQ(error_of([&] { form.Combo2.set_Text("not an item"); }), forms::err::kTextReadOnly);
}

TEST(OptionButtons, SettingOneClearsOnlyItsOwnContainer) {
    SampleForm form;
    form.Option1.set_Value(true);
    form.Option3.set_Value(true);  // other container: Option1 stays
    EXPECT_TRUE(form.Option1.Value());
    form.Option2.set_Value(true);
    EXPECT_FALSE(form.Option1.Value());
    EXPECT_TRUE(form.Option2.Value());
    EXPECT_TRUE(form.Option3.Value());
    EXPECT_EQ(form.calls, (Calls{"Option1_Click", "Option3_Click", "Option2_Click"}));
}

TEST(CheckBox, RejectsValuesOutsideZeroToTwo) {
    SampleForm form;
    for (int bad : {-1, 3, 255}) {
        EXPECT_EQ(error_of([&] { form.Check1.set_Value(bad); }), forms::err::kInvalidPropertyValue);
    }
    EXPECT_TRUE(form.calls.empty());
}

TEST(ControlArray, IndexesNeedNotBeContiguousAndMissingOnesAreError340) {
    SampleForm form;
    form.TextBox73.Load(5);
    form.TextBox73.Load(11);
    EXPECT_EQ(form.TextBox73.LBound(), 5);
    EXPECT_EQ(form.TextBox73.UBound(), 11);
    EXPECT_EQ(form.TextBox73.Count(), 2);
    EXPECT_EQ(error_of([&] { form.TextBox73[7]; }), forms::err::kControlArrayElementMissing);
    EXPECT_EQ(error_of([&] { form.TextBox73.Load(5); }), forms::err::kObjectAlreadyLoaded);
    EXPECT_EQ(form.find("textbox73", 11), &form.TextBox73[11]);
    form.TextBox73.Unload(5);
    EXPECT_EQ(form.find("TextBox73", 5), nullptr);
    EXPECT_EQ(form.TextBox73.LBound(), 11);
}

TEST(Observers, SeeEveryChangeOnceWithItsProperty) {
    SampleForm form;
    std::vector<std::pair<std::string, forms::Prop>> seen;
    form.control_changed.connect(
        [&](forms::Control& c, forms::Prop p) { seen.emplace_back(c.Name(), p); });
    form.Text1.set_Text("a");
    form.Text1.set_Text("a");
    form.Label1.set_Caption("x");
    form.Command1.set_Enabled(false);
    form.Combo2.AddItem("i");
    const std::vector<std::pair<std::string, forms::Prop>> expected = {
        {"Text1", forms::Prop::Text},
        {"Label1", forms::Prop::Caption},
        {"Command1", forms::Prop::Enabled},
        {"Combo2", forms::Prop::List},
    };
    EXPECT_EQ(seen, expected);
}

TEST(Geometry, PositionsMustBeNumbersAndSizesAlsoNotNegative) {
    SampleForm form;
    form.Text1.Move(-120, -60, 0, 0);  // off the form's corner, no size: allowed
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    const struct {
        const char* what;
        std::function<void(forms::Control&)> write;
    } cases[] = {
        {"negative width", [](forms::Control& c) { c.set_Width(-1); }},
        {"negative height", [](forms::Control& c) { c.set_Height(-1); }},
        {"NaN left", [&](forms::Control& c) { c.set_Left(nan); }},
        {"infinite top", [&](forms::Control& c) { c.set_Top(-inf); }},
        {"NaN width", [&](forms::Control& c) { c.set_Width(nan); }},
        {"infinite height", [&](forms::Control& c) { c.set_Height(inf); }},
        {"Move with NaN", [&](forms::Control& c) { c.Move(0, nan, 10, 10); }},
        {"Move with infinite width", [&](forms::Control& c) { c.Move(0, 0, inf, 10); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { c.write(form.Text1); }), forms::err::kInvalidPropertyValue)
            << c.what;
        EXPECT_EQ(form.Text1.Left(), -120) << c.what;
        EXPECT_EQ(form.Text1.Top(), -60) << c.what;
        EXPECT_EQ(form.Text1.Width(), 0) << c.what;
        EXPECT_EQ(form.Text1.Height(), 0) << c.what;
    }
}

}  // namespace
