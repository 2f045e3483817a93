// The report-save dialog on the virtual clock: its countdowns, its mirrored options, its
// boxes, and the save it starts.

#include "reports/form3.h"

#include <utility>
#include <vector>

#include "platform/screen.h"
#include "reports/form3_window.h"
#include "tests/reports/report_form_fixture.h"

namespace reports_test {
namespace {

// The main window's six report-content boxes. With all of them ticked, the dialog opens with its
// Check7 captioned 全清 and with the slow countdown.
const std::vector<std::string> kAllSix = {"Check6",  "Check7",  "Check8",
                                          "Check10", "Check12", "Check14"};

class SaveDialogTest : public ReportFormTest {
  protected:
    // The main window on the excitation page with exactly the named report contents ticked.
    app::Form1& ready(const std::vector<std::string>& ticked, std::int16_t model = 3) {
        // The ticks, names and model have to be in place before open(), because the dialog picks
        // its countdown and captions from them as it opens.
        app::Form1& f = page(6);
        f.Text10.set_Text("一号");
        f.Text55.set_Text("一号");
        // Clears whatever the page had ticked, so that the loop below leaves exactly the named
        // boxes on.
        choose_content({});
        f.Timer6.set_Enabled(false);  // no identity time-out: the model stays as set
        f.yjbm = model;
        for (const std::string& name : ticked) {
            // The cast is unchecked, so each entry of ticked has to name a check box of Form1.
            // set_Value goes through the box's handlers, as a change by the program would.
            static_cast<forms::CheckBox*>(f.find(name))->set_Value(1);
        }
        // Starting from tab 1 lets a test see that a finished save puts the main window back on
        // tab 0.
        f.SSTab1.set_Tab(1);
        return f;
    }
    // The returned reference lasts only as long as the dialog. After a save or user_close(),
    // save_dialog() is null and the reference must not be used.
    reports::Form3& open(app::Form1& f) {
        EXPECT_TRUE(f.Command29[3].user_click());  // the excitation page's
        reports::Form3* dialog = reports::save_dialog();
        // A fatal ASSERT needs a function returning void, so a missing dialog is thrown instead;
        // the framework reports the exception as a failure of the test.
        if (dialog == nullptr) throw std::runtime_error("the dialog did not open");
        return *dialog;
    }
    // True once the day folder holds a file. It looks at 2024-05-06, the default of ct_day(), so
    // it holds only while the virtual clock stays on that day. A missing folder counts as not
    // saved.
    bool saved() const { return !names_in(ct_day()).empty(); }
};

TEST_F(SaveDialogTest, OpensWithTheReportInformationOverADisabledMainWindow) {
    app::Form1& f = ready({"Check6"});
    reports::Form3& d = open(f);
    EXPECT_EQ(forms::describe(d.layout_problems, "Form3.layout"), "");
    EXPECT_EQ(forms::describe(f.layout_problems, "Form1 layouts"), "");
    EXPECT_EQ(d.Caption(), "报告保存对话框");
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(f.Enabled());
    EXPECT_EQ(d.Text1.Text(), "一号");
    EXPECT_EQ(d.Text7.Text(), "P");
    // Text4 is the part before the S in both terminal names: "1" with Text5 "1" gives 1S1, and
    // with Text6 "2" gives 1S2.
    EXPECT_EQ(d.Text4.Text() + "S" + d.Text5.Text() + " " + d.Text4.Text() + "S" + d.Text6.Text(),
              "1S1 1S2");
    EXPECT_EQ(d.Text9.Text(), "5");
    // These boxes only show what the main window supplied; the report name in Text1 stays open to
    // correction.
    for (forms::TextBox* box : {&d.Text4, &d.Text5, &d.Text6, &d.Text7, &d.Text8, &d.Text9}) {
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
    EXPECT_TRUE(d.Text1.Enabled());
}

// A window is placed by the window manager when it appears without a place of its own; the
// dialog has its place, the middle of the screen, before it appears, at every opening.
TEST_F(SaveDialogTest, IsInTheMiddleOfTheScreenWhenItAppears) {
    app::Form1& f = ready({"Check6"});
    std::vector<std::pair<double, double>> shown_at;
    // Connected before the first opening, so the inner handler is attached as the dialog loads and
    // sees its first change to visible.
    const forms::ConnectionId watching =
        forms::forms_changed().connect([&shown_at](forms::Form& window, bool loaded) {
            if (!loaded || window.Name() != "Form3") return;
            window.control_changed.connect([&shown_at, &window](forms::Control& c, forms::Prop p) {
                // Events of the dialog's own controls arrive here too, so the test is for the
                // window itself. The position is read at that moment; a window centred only after
                // showing would record the wrong place.
                if (&c == &window && p == forms::Prop::Visible && window.Visible()) {
                    shown_at.emplace_back(window.Left(), window.Top());
                }
            });
        });
    double width = 0;
    double height = 0;
    // Closing unloads the dialog, so the second pass proves that the place is set anew and not
    // just on the first load.
    for (int opening = 0; opening < 2; ++opening) {
        reports::Form3& d = open(f);
        width = d.Width();
        height = d.Height();
        EXPECT_TRUE(d.user_close());
    }
    // The handler captures shown_at by reference and must be gone before that local is.
    forms::forms_changed().disconnect(watching);
    const std::pair<double, double> middle = {(platform::screen().width - width) / 2,
                                              (platform::screen().height - height) / 2};
    EXPECT_EQ(shown_at, (std::vector<std::pair<double, double>>{middle, middle}));
}

// The slow countdown: Label1 shows 5 after one second and 1 after five, and the save comes at the
// sixth. The button keeps its plain caption all the while.
TEST_F(SaveDialogTest, AllSixTickedCountsFiveToZeroAndSavesAfterSixSeconds) {
    app::Form1& f = ready(kAllSix);
    reports::Form3& d = open(f);
    EXPECT_EQ(d.Check7.Value(), 1);
    EXPECT_EQ(d.Check7.Caption(), "全清");
    EXPECT_EQ(d.Command1.Caption(), "保存");
    EXPECT_EQ(d.Label1.Caption(), "");
    EXPECT_FALSE(d.Label1.Visible()) << "an empty panel where the digit comes";
    for (const char* digit : {"5", "4", "3", "2", "1"}) {
        rt.advance(1000);
        EXPECT_EQ(d.Label1.Caption(), digit);
        EXPECT_TRUE(d.Label1.Visible());
        EXPECT_EQ(d.Command1.Caption(), "保存");
        EXPECT_FALSE(saved());
    }
    // Pins the moment to the millisecond: nothing at 5999 ms, the file at 6000 ms.
    rt.advance(999);
    EXPECT_FALSE(saved());
    rt.advance(1);
    EXPECT_TRUE(saved());
    EXPECT_EQ(reports::save_dialog(), nullptr);
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    rt.advance(20000);  // saved once
    EXPECT_EQ(names_in(ct_day()).size(), 1u);
}

// The quick countdown shows its number in the button instead of Label1 and saves at three seconds,
// half the time of the slow one.
TEST_F(SaveDialogTest, TwoBoxesTickedCountThreeQuickSecondsAndSaveOnTheThird) {
    app::Form1& f = ready({"Check6", "Check7"});
    reports::Form3& d = open(f);
    // Box numbers differ between the windows: the dialog's Check1 mirrors Check6 of the main
    // window and Check2 mirrors Check7, while the dialog's own Check7 is select-all.
    EXPECT_EQ(d.Check1.Value(), 1);
    EXPECT_EQ(d.Check2.Value(), 1);
    EXPECT_EQ(d.Check7.Value(), 0);
    std::vector<std::string> captions;
    // The caption with 1 appears in the same step that saves and closes the dialog, so it can't be
    // read afterwards. Recording each change catches it.
    d.Command1.changed.connect(
        [&](forms::Control&, forms::Prop) { captions.push_back(d.Command1.Caption()); });
    rt.advance(1000);
    EXPECT_EQ(d.Command1.Caption(), "保存  3");
    rt.advance(1000);
    EXPECT_EQ(d.Command1.Caption(), "保存  2");
    EXPECT_FALSE(saved());
    rt.advance(1000);
    EXPECT_TRUE(saved());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "保存  1"), captions.end());
}

TEST_F(SaveDialogTest, NothingTickedShowsTheChoiceAndRunsNoCountdown) {
    app::Form1& f = ready({});
    reports::Form3& d = open(f);
    EXPECT_EQ(d.Command1.Caption(), "请选择保存内容");
    EXPECT_FALSE(d.Command1.Enabled());
    EXPECT_EQ(d.Check7.Caption(), "全选");
    // Far longer than either countdown, so neither can be running.
    rt.advance(20000);
    EXPECT_FALSE(saved());
    EXPECT_EQ(d.Label1.Caption(), "");
    // Ticking a box enables the save and starts the six-second countdown.
    EXPECT_TRUE(d.Check4.user_click());
    EXPECT_TRUE(d.Command1.Enabled());
    EXPECT_EQ(f.Check12.Value(), 1);
    // One ticked box would give the quick countdown at opening, but a change made inside the
    // dialog gives the slow one: the digit 5 now, the save five seconds later.
    rt.advance(1000);
    EXPECT_EQ(d.Label1.Caption(), "5");
    rt.advance(5000);
    EXPECT_TRUE(saved());
}

TEST_F(SaveDialogTest, UntickingTheLastBoxStopsTheCountdown) {
    app::Form1& f = ready({"Check8"});
    reports::Form3& d = open(f);
    // Check5 mirrors the main window's Check8, the single ticked box, so this click empties the
    // selection while the quick countdown is running.
    EXPECT_TRUE(d.Check5.user_click());
    EXPECT_EQ(f.Check8.Value(), 0);
    EXPECT_FALSE(d.Command1.Enabled());
    EXPECT_EQ(d.Command1.Caption(), "请选择保存内容");
    EXPECT_EQ(d.Check7.Caption(), "全选");
    rt.advance(20000);
    EXPECT_FALSE(saved());
}

TEST_F(SaveDialogTest, PointerOverTheMarginTurnsTheQuickCountdownIntoTheSlowOne) {
    app::Form1& f = ready({"Check6"});
    reports::Form3& d = open(f);
    rt.advance(1000);
    EXPECT_EQ(d.Command1.Caption(), "保存  3");
    // The move drops the number from the button at once, and the slow countdown begins from its
    // start. The save therefore comes six seconds after the move, seven after opening.
    EXPECT_TRUE(d.user_mouse_move(0, 0, 50, 50));
    EXPECT_EQ(d.Command1.Caption(), "保存");
    rt.advance(1000);
    EXPECT_EQ(d.Label1.Caption(), "5");
    rt.advance(4000);
    EXPECT_FALSE(saved());
    rt.advance(1000);
    EXPECT_TRUE(saved());
}

TEST_F(SaveDialogTest, AClickIntoATextBoxStopsBothCountdowns) {
    for (const std::vector<std::string>& ticked :
         {std::vector<std::string>{"Check6"}, kAllSix}) {  // quick, then slow countdown
        app::Form1& f = ready(ticked);
        reports::Form3& d = open(f);
        rt.advance(1000);
        EXPECT_TRUE(d.Text2.user_click());
        // Covers both displays: the slow countdown's digit is taken away and the quick one's
        // number leaves the button.
        EXPECT_EQ(d.Label1.Caption(), "");
        EXPECT_FALSE(d.Label1.Visible());
        EXPECT_EQ(d.Command1.Caption(), "保存");
        rt.advance(30000);
        EXPECT_FALSE(saved());
        // The next change of the options starts the countdown again.
        EXPECT_TRUE(d.Check2.user_click());
        // Six seconds suit both passes, since a changed option starts the slow countdown whichever
        // one ran at opening.
        rt.advance(6000);
        EXPECT_TRUE(saved());
        // The second pass would otherwise find the first pass's file, and saved() would be true
        // from the start.
        fs::remove_all(ct_root() / "Zem_Files");
    }
}

TEST_F(SaveDialogTest, ReportNameIsFilteredAndCarriedIntoTheMainWindow) {
    app::Form1& f = ready({"Check6"});
    reports::Form3& d = open(f);
    EXPECT_TRUE(d.Text1.user_click());
    // Puts the caret behind the two characters of 一号 with nothing selected, so the typed character
    // would be appended and not replace the name.
    EXPECT_TRUE(d.Text1.user_select(2, 0));
    EXPECT_TRUE(d.Text1.user_type("/"));
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_EQ(rt.message_boxes()[0].title, "提示");
    EXPECT_EQ(d.Text1.Text(), "一号");
    // Text set by the program is filtered as well: the backslash goes, the rest stays, and a
    // second message appears.
    d.Text1.set_Text("一号a\\b");
    EXPECT_EQ(rt.message_boxes().size(), 2u);
    EXPECT_EQ(d.Text1.Text(), "一号ab");
    EXPECT_EQ(f.Text10.Text(), "一号ab");
    // The filtered name is written to the settings at once, without waiting for a save.
    EXPECT_EQ(stored("CTname", "name"), "一号ab");
    EXPECT_TRUE(d.Text2.user_type("7"));
    EXPECT_EQ(f.Text13.Text(), "7");
    EXPECT_TRUE(d.Text3.user_type("X"));
    EXPECT_EQ(f.Text12.Text(), "X");
}

// A name corrected in the dialog names the saved files, not the name shown before.
TEST_F(SaveDialogTest, TheNameConfirmedInTheDialogNamesTheFiles) {
    app::Form1& f = ready({"Check6"});
    reports::Form3& d = open(f);
    d.Text1.set_Text("新名");
    EXPECT_TRUE(d.Command1.user_click());
    const std::vector<std::string> names = names_in(ct_day());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find("新名"), std::string::npos) << names[0];
    EXPECT_EQ(names[0].find("一号"), std::string::npos) << names[0];
    // ready() put 一号 into Text55, so this shows that the save carried the corrected name there
    // too.
    EXPECT_EQ(f.Text55.Text(), "新名");
}

TEST_F(SaveDialogTest, TheKeyboardRunsWhileABoxHasTheFocus) {
    // Replaces the whole file the fixture wrote, so the spreadsheet line has to be repeated.
    configure("spreadsheet = no\nkeyboard = onboard\n");
    app::Form1& f = ready({"Check6"});
    reports::Form3& d = open(f);
    EXPECT_TRUE(d.Text1.user_focus());
    EXPECT_TRUE(d.Text1.user_click());
    ASSERT_EQ(rt.started_processes().size(), 1u);
    EXPECT_EQ(rt.started_processes()[0].command, "onboard");
    EXPECT_TRUE(d.Text2.user_focus());  // Text1 loses the focus: its keyboard ends
    EXPECT_EQ(rt.ended_processes().size(), 1u);
    EXPECT_TRUE(d.Text2.user_click());
    // Text2 still has its keyboard running; closing the dialog has to end that one as well, which
    // makes two.
    EXPECT_TRUE(d.user_close());
    EXPECT_EQ(rt.ended_processes().size(), 2u);
}

TEST_F(SaveDialogTest, CloseBoxSavesNothingAndKeepsTheChanges) {
    app::Form1& f = ready(kAllSix);
    reports::Form3& d = open(f);
    EXPECT_TRUE(d.Check2.user_click());
    // Options reach the main window as they are clicked, so closing without a save has nothing to
    // take back.
    EXPECT_EQ(f.Check7.Value(), 0);
    EXPECT_TRUE(d.user_close());
    EXPECT_EQ(reports::save_dialog(), nullptr);
    EXPECT_TRUE(f.Enabled());
    rt.advance(20000);
    EXPECT_FALSE(saved());
    EXPECT_EQ(f.Check7.Value(), 0);
    EXPECT_EQ(stored("RatioReportflag", "flag"), "0");
}

TEST_F(SaveDialogTest, SelectAllOfTheDialogGovernsItsSet) {
    app::Form1& f = ready({"Check6"});
    reports::Form3& d = open(f);
    EXPECT_TRUE(d.Check7.user_click());
    EXPECT_EQ(d.Check7.Caption(), "全清");
    for (forms::CheckBox* box :
         {&f.Check6, &f.Check7, &f.Check8, &f.Check10, &f.Check12, &f.Check14}) {
        EXPECT_EQ(box->Value(), 1) << box->Name();
    }
    // The same box now works the other way: with everything ticked, a click clears the set, and
    // the save button goes dead with it.
    EXPECT_TRUE(d.Check7.user_click());
    EXPECT_EQ(d.Check7.Caption(), "全选");
    EXPECT_FALSE(d.Command1.Enabled());
    EXPECT_EQ(f.Check6.Value(), 0);
}

TEST_F(SaveDialogTest, ModelWithoutFastRatioHidesItsBox) {
    // Model 6 has no fast ratio, so the five boxes named here are its full set and Check7 already
    // reads 全清.
    app::Form1& f = ready({"Check6", "Check7", "Check8", "Check10", "Check12"}, 6);
    reports::Form3& d = open(f);
    EXPECT_FALSE(d.Check6.Visible());
    EXPECT_EQ(d.Check7.Caption(), "全清");
    rt.advance(1000);
    // Having every offered box ticked isn't what selects the slow countdown at opening; with
    // Check14 off, the quick one runs.
    EXPECT_EQ(d.Command1.Caption(), "保存  3");  // the quick countdown
    // The first click clears the set and the second ticks it again; the hidden box's partner
    // Check14 has to stay out of both.
    EXPECT_TRUE(d.Check7.user_click());
    EXPECT_TRUE(d.Check7.user_click());
    EXPECT_EQ(f.Check14.Value(), 0);
}

// Two boxes are ticked here, as in the quick case above, but one is Check14, and that alone turns
// the opening countdown into the slow one.
TEST_F(SaveDialogTest, FastRatioTickedStartsTheSlowCountdown) {
    app::Form1& f = ready({"Check6", "Check14"});
    reports::Form3& d = open(f);
    rt.advance(1000);
    EXPECT_EQ(d.Command1.Caption(), "保存");
    EXPECT_EQ(d.Label1.Caption(), "5");
}

}  // namespace
}  // namespace reports_test
