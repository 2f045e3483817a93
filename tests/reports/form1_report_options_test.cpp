// The report-content options on the main window: flags stored at once, the select-all box
// following the content set, and their restore at the next start.

#include "tests/reports/report_form_fixture.h"

namespace reports_test {
namespace {

// Settings sections of the six content items, each holding its value under the key "flag".
// Reportflag and Assessflag are not content items, so the tests check those two by themselves.
const char* const kItemFlags[] = {"ExcitationReportflag", "RatioReportflag",
                                  "RctReportflag",        "BurdenReportflag",
                                  "PolarityReportflag",   "CoarseratioReportflag"};

// Nothing is stored before the window starts, so the ticks and flags seen here are the program's
// defaults. The assessment box is the exception and starts clear.
TEST_F(ReportFormTest, FirstStartTicksEveryContentBoxAndStoresTheFlags) {
    app::Form1& f = page(6);
    for (forms::CheckBox* box :
         {&f.Check6, &f.Check7, &f.Check8, &f.Check10, &f.Check12, &f.Check14, &f.Check15}) {
        EXPECT_EQ(box->Value(), 1) << box->Name();
    }
    EXPECT_EQ(f.Check15.Caption(), "全清");
    EXPECT_EQ(f.Check17.Value(), 0);
    EXPECT_EQ(stored("Reportflag", "flag"), "1");
    for (const char* flag : kItemFlags) EXPECT_EQ(stored(flag, "flag"), "1") << flag;
}

// The flags have to be stored before page(6), because the window reads them when it starts.
TEST_F(ReportFormTest, RestoreTicksTheBoxesWhoseFlagIsExactlyOne) {
    store("Reportflag", "flag", "1");
    store("ExcitationReportflag", "flag", "1");
    // A value that is neither "0" nor "1" tells a comparison with exactly "1" from a mere non-zero
    // check.
    store("RatioReportflag", "flag", "2");
    store("PolarityReportflag", "flag", "1");
    store("Assessflag", "flag", "1");
    app::Form1& f = page(6);
    EXPECT_EQ(f.Check6.Value(), 1);
    EXPECT_EQ(f.Check12.Value(), 1);
    // One of these has the stored "2"; the other three have no flag at all, which also restores as
    // unticked once Reportflag is stored.
    for (forms::CheckBox* box : {&f.Check7, &f.Check8, &f.Check10, &f.Check14}) {
        EXPECT_EQ(box->Value(), 0) << box->Name();
    }
    EXPECT_EQ(f.Check15.Value(), 0);
    EXPECT_EQ(f.Check15.Caption(), "全选");
    EXPECT_EQ(f.Check17.Value(), 1);
    // A box that was not ticked is not rewritten.
    EXPECT_EQ(stored("RatioReportflag", "flag"), "2");
}

// Reportflag was "1" in the partial restore too, where the select-all box stayed clear, so it is
// the six item flags that decide its state.
TEST_F(ReportFormTest, RestoreOfAllSixTicksTheSelectAllBox) {
    store("Reportflag", "flag", "1");
    for (const char* flag : kItemFlags) store(flag, "flag", "1");
    app::Form1& f = page(6);
    EXPECT_EQ(f.Check15.Value(), 1);
    EXPECT_EQ(f.Check15.Caption(), "全清");
}

TEST_F(ReportFormTest, SixTicksOneByOneTickTheSelectAllBox) {
    app::Form1& f = page(6);
    choose_content({});
    EXPECT_EQ(f.Check15.Caption(), "全选");
    for (const char* flag : kItemFlags) EXPECT_EQ(stored(flag, "flag"), "0") << flag;
    forms::CheckBox* boxes[] = {&f.Check6,  &f.Check7,  &f.Check8,
                                &f.Check10, &f.Check12, &f.Check14};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        // Checked before each click, so the last pass shows that five ticks are not yet enough and
        // the sixth completes the set.
        EXPECT_EQ(f.Check15.Value(), 0) << "before tick " << i;
        EXPECT_TRUE(boxes[i]->user_click());
    }
    EXPECT_EQ(f.Check15.Value(), 1);
    EXPECT_EQ(f.Check15.Caption(), "全清");
    EXPECT_EQ(stored("Reportflag", "flag"), "1");
    for (const char* flag : kItemFlags) EXPECT_EQ(stored(flag, "flag"), "1") << flag;
}

TEST_F(ReportFormTest, UntickingTheOnlyTickedBoxClearsTheSelectAllBox) {
    app::Form1& f = page(6);
    choose_content({&f.Check10});
    EXPECT_EQ(f.Check15.Value(), 0);
    // Without this wrong caption the check below could pass on a caption left over from the setup
    // instead of one written by the untick.
    f.Check15.set_Caption("全清");  // whatever it showed before
    EXPECT_TRUE(f.Check10.user_click());
    EXPECT_EQ(f.Check15.Value(), 0);
    EXPECT_EQ(f.Check15.Caption(), "全选");
    // Reportflag stays "1" even with an empty set, so it does not tell whether an item is ticked.
    EXPECT_EQ(stored("Reportflag", "flag"), "1");
    for (const char* flag : kItemFlags) EXPECT_EQ(stored(flag, "flag"), "0") << flag;
}

// Only a full or an empty set moves the select-all box: with five of six ticked it stays ticked,
// and with one of six ticked after a clear it stays clear.
TEST_F(ReportFormTest, AMixedSetLeavesTheSelectAllBoxAsItWas) {
    app::Form1& f = page(6);
    EXPECT_TRUE(f.Check7.user_click());  // one of six unticked
    EXPECT_EQ(f.Check15.Value(), 1);
    EXPECT_EQ(f.Check15.Caption(), "全清");
    EXPECT_TRUE(f.Check15.user_click());  // clears every box
    // Check7 is left out because it was already clear before this click.
    for (forms::CheckBox* box : {&f.Check6, &f.Check8, &f.Check10, &f.Check12, &f.Check14}) {
        EXPECT_EQ(box->Value(), 0) << box->Name();
    }
    EXPECT_TRUE(f.Check8.user_click());
    EXPECT_EQ(f.Check15.Value(), 0);
    EXPECT_EQ(f.Check15.Caption(), "全选");
    EXPECT_TRUE(f.Check15.user_click());  // ticks every box
    EXPECT_EQ(f.Check7.Value(), 1);
    EXPECT_EQ(f.Check14.Value(), 1);
}

TEST_F(ReportFormTest, ModelWithoutFastRatioLeavesItsBoxOutOfTheSet) {
    app::Form1& f = page(6);
    choose_content({});
    // Set after the content was emptied, so Check14 starts clear and the remaining five boxes make
    // up the whole set.
    f.yjbm = 6;
    // The boxes store "0" or "1", so a surviving "7" proves that nothing wrote this flag.
    store("CoarseratioReportflag", "flag", "7");  // untouched from here on
    for (forms::CheckBox* box : {&f.Check6, &f.Check7, &f.Check8, &f.Check10, &f.Check12}) {
        box->set_Value(1);
    }
    EXPECT_EQ(f.Check14.Value(), 0);
    EXPECT_EQ(f.Check15.Value(), 1);
    EXPECT_EQ(f.Check15.Caption(), "全清");
    // The first click clears the set and the second ticks it again; both directions must pass over
    // Check14.
    EXPECT_TRUE(f.Check15.user_click());
    EXPECT_TRUE(f.Check15.user_click());
    EXPECT_EQ(f.Check14.Value(), 0);
    EXPECT_EQ(stored("CoarseratioReportflag", "flag"), "7");
}

TEST_F(ReportFormTest, AssessmentBoxStoresOnlyItsOwnFlag) {
    app::Form1& f = page(6);
    choose_content({&f.Check6});
    f.SSTab1.set_Tab(7);
    // A content box would write "1" here, so the "x" shows whether the assessment box sets off
    // that storing.
    store("Reportflag", "flag", "x");
    EXPECT_TRUE(f.Check17.user_click());
    EXPECT_EQ(stored("Assessflag", "flag"), "1");
    EXPECT_TRUE(f.Check17.user_click());
    EXPECT_EQ(stored("Assessflag", "flag"), "0");
    EXPECT_EQ(stored("Reportflag", "flag"), "x");
    EXPECT_EQ(f.Check15.Value(), 0);
}

// After a first start Check6 is already ticked, so setting 1 changes nothing and the marker stored
// after the start must survive.
TEST_F(ReportFormTest, ABoxSetToItsOwnValueWritesNothing) {
    app::Form1& f = page(6);
    store("ExcitationReportflag", "flag", "x");
    f.Check6.set_Value(1);
    EXPECT_EQ(stored("ExcitationReportflag", "flag"), "x");
}

}  // namespace
}  // namespace reports_test
