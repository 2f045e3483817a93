// The entry handlers as the operator uses them after start-up.

#include <functional>
#include <string>

#include "tests/support/program/program_harness.h"

namespace settings_test {

using SettingsFormTest = test_support::ProgramHarness;
namespace {

using platform::MsgButtons;
using platform::MsgIcon;

using EntryTest = SettingsFormTest;

// The name is cleaned by removing characters, not by cutting it: the text after a forbidden
// character survives.
TEST_F(EntryTest, ReportNameLosesFileNameCharactersWithOneMessagePerKindAndRun) {
    app::Form1& f = page(0);
    ASSERT_TRUE(f.Text10.user_set_text("a/b\\c"));
    EXPECT_EQ(f.Text10.Text(), "abc");
    EXPECT_EQ(f.ct_params[app::ct::report_name], "abc");
    EXPECT_EQ(stored("CTname", "name"), "abc");
    // Two kinds are found in the first run, and the removal of one starts a run that finds the
    // other: 2 + 1 = 3 messages.
    ASSERT_EQ(rt.message_boxes().size(), 3u);
    const auto& box = rt.message_boxes()[0];
    EXPECT_EQ(box.text, "文件名不能包含下列任何字符之一：/ \\ : * ? \" < > |");
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::OK);

    ASSERT_TRUE(f.Text10.user_set_text("a:b"));
    // One kind gives one message, so the count goes from 3 to 4.
    EXPECT_EQ(rt.message_boxes().size(), 4u);
    EXPECT_EQ(stored("CTname", "name"), "ab");

    // The empty name is stored as such.
    ASSERT_TRUE(f.Text10.user_set_text(""));
    // Clearing the name does not clear its flag, which stays "1" beside the empty entry.
    EXPECT_EQ(stored("CTNameflag", "flag"), "1");
    EXPECT_EQ(stored("CTname", "name"), "");
}

TEST_F(EntryTest, PtNameModelSerialAndVoltagesAreStoredAsTyped) {
    app::Form1& f = page(5);
    // The PT name passes the same kind of filter as the CT name, while the serial number, model
    // and primary voltage below are stored unchanged, unit included.
    ASSERT_TRUE(f.Text39.user_set_text("P/T1"));
    EXPECT_EQ(f.Text39.Text(), "PT1");
    EXPECT_EQ(stored("PTname", "name"), "PT1");
    ASSERT_TRUE(f.Text63.user_set_text("序号9"));
    EXPECT_EQ(stored("PTsn", "sn"), "序号9");
    ASSERT_TRUE(f.Text64.user_set_text("JDZ"));
    EXPECT_EQ(stored("PTType", "Type"), "JDZ");
    ASSERT_TRUE(f.Text25.user_set_text("35kV"));
    EXPECT_EQ(stored("PTupn", "PTupn"), "35kV");
    ASSERT_TRUE(f.Combo16.user_select(5));
    EXPECT_EQ(stored("PTusn", "PTusn"), "110V");
    ASSERT_TRUE(f.Combo19.user_select(1));
    // The handler keeps the frequency as a number for the program and stores the text with its
    // unit, so both forms are checked.
    EXPECT_EQ(f.pt_freq, 60.0f);
    EXPECT_EQ(stored("PTFrq", "Frq"), "60Hz");
    ASSERT_TRUE(f.Combo19.user_select(0));
    // After 60 a return to 50 can only come from the handler, not from a value left since
    // start-up.
    EXPECT_EQ(f.pt_freq, 50.0f);
}

TEST_F(EntryTest, TemperatureFilterAndItsDefaultOnLeaving) {
    app::Form1& f = page(0);
    // The box needs the focus first: the default at the end of this test is applied when the focus
    // leaves it.
    ASSERT_TRUE(f.Text30.user_focus());
    ASSERT_TRUE(f.Text30.user_set_text("1a23"));
    // The filter cuts at the first character that doesn't fit and drops the rest, so "1a23" gives
    // "1" and not "123". Record, file and caption all take the filtered text.
    EXPECT_EQ(f.Text30.Text(), "1");
    EXPECT_EQ(f.ct_params[app::ct::ct_temperature], "1");
    EXPECT_EQ(stored("CTTmp", "Tmp"), "1");
    EXPECT_EQ(f.Label62.Caption(), "1°C");
    ASSERT_TRUE(f.Text30.user_set_text("--5"));
    // A doubled minus sign empties the box instead of being cut to "-".
    EXPECT_EQ(f.Text30.Text(), "");
    EXPECT_EQ(f.Label62.Caption(), "°C");
    // Leaving the empty box writes 25 into it. The file and the caption follow, just as they do
    // for typed text.
    ASSERT_TRUE(f.Text12.user_focus());
    EXPECT_EQ(f.Text30.Text(), "25");
    EXPECT_EQ(stored("CTTmp", "Tmp"), "25");
    EXPECT_EQ(f.Label62.Caption(), "25°C");
}

TEST_F(EntryTest, RatedCurrentsAndFrequency) {
    app::Form1& f = page(0);
    ASSERT_TRUE(f.Combo6.user_set_text("1500"));
    EXPECT_EQ(f.ct_params[app::ct::rated_ipn], "1500");
    EXPECT_EQ(stored("CTipn", "CTipn"), "1500");
    // "?" is for the evaluation to complete: kept in the record, never stored.
    ASSERT_TRUE(f.Combo6.user_select(0));
    EXPECT_EQ(f.ct_params[app::ct::rated_ipn], "?");
    EXPECT_EQ(stored("CTipn", "CTipn"), "1500");
    // Nothing has chosen a secondary current in this test yet, so the "5" still stored below is
    // the one from start-up; "?" leaves it alone.
    ASSERT_TRUE(f.Combo7.user_select(0));
    EXPECT_EQ(f.ct_params[app::ct::rated_isn], "?");
    EXPECT_EQ(stored("CTisn", "CTisn"), "5");
    ASSERT_TRUE(f.Combo7.user_select(1));
    EXPECT_EQ(stored("CTisn", "CTisn"), "1");
    ASSERT_TRUE(f.Combo8.user_select(1));
    EXPECT_EQ(f.ct_params[app::ct::rated_frequency], "60Hz");
    EXPECT_EQ(stored("CTFrq", "Frq"), "60Hz");

    // Leaving the primary current empty or at 0 gives "300".
    for (const char* typed : {"", "0", "0.0"}) {
        // Each pass ends on Combo4, so the focus has to return here before the box can be left
        // again. "0.0" shows that other spellings of zero count too.
        ASSERT_TRUE(f.Combo6.user_focus());
        ASSERT_TRUE(f.Combo6.user_set_text(typed));
        ASSERT_TRUE(f.Combo4.user_focus());
        EXPECT_EQ(f.Combo6.Text(), "300") << typed;
    }
}

TEST_F(EntryTest, PowerFactorAndLimitFactorOnLeaving) {
    app::Form1& f = page(0);
    // An empty or zero power factor becomes 0.8, one above 1 is limited to 1, and "?" stays open
    // for the evaluation.
    const struct {
        const char* typed;
        const char* after;
    } cases[] = {{"", "0.8"}, {"0", "0.8"}, {"?", "?"}, {"1.5", "1"}, {"0.9", "0.9"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(f.Combo4.user_focus());
        ASSERT_TRUE(f.Combo4.user_set_text(c.typed));
        ASSERT_TRUE(f.Combo5.user_focus());
        EXPECT_EQ(f.Combo4.Text(), c.after) << c.typed;
        // The corrected value has to reach the record as well: after "1.5" it holds "1", not the
        // typed text.
        EXPECT_EQ(f.ct_params[app::ct::rated_pf], c.after) << c.typed;
    }
    // The last pass left the focus on Combo5, so emptying it and moving to Combo4 counts as
    // leaving it and brings its default of 10.
    ASSERT_TRUE(f.Combo5.user_set_text(""));
    ASSERT_TRUE(f.Combo4.user_focus());
    EXPECT_EQ(f.Combo5.Text(), "10");
    EXPECT_EQ(f.ct_params[app::ct::rated_alf], "10");  // class "P": the ALF
    // The security factor keeps its 5, because under class "P" Combo5 writes only the accuracy
    // limit factor.
    EXPECT_EQ(f.ct_params[app::ct::rated_fs], "5");
}

TEST_F(EntryTest, AccuracyAndFactorFollowTheClass) {
    app::Form1& f = page(0);
    const struct {
        const char* ct_class;
        bool metering, protection;
    } cases[] = {{"M", true, false}, {"P", false, true}, {"PX", false, false}, {"?", false, false}};
    for (const auto& c : cases) {
        // The class is put straight into the record. Choosing it in Combo10 would run the class
        // handler, which replaces lists and defaults and would hide what Combo3 and Combo5 do.
        f.ct_params[app::ct::ct_class] = c.ct_class;
        // All four members start from known values that differ from the new entries, so a member
        // written under the wrong class shows up.
        f.ct_params[app::ct::accuracy_m] = "0.2";
        f.ct_params[app::ct::accuracy_p] = "5P";
        f.ct_params[app::ct::rated_alf] = "20";
        f.ct_params[app::ct::rated_fs] = "5";
        // Deselecting first makes entry 2 a change in every pass; emptying Combo5 below does the
        // same for "30".
        f.Combo3.set_ListIndex(-1);
        f.Combo3.set_ListIndex(2);  // "10P"
        f.Combo5.set_Text("");
        f.Combo5.set_Text("30");
        // "10P" lands in the metering accuracy under "M": the handler goes by the class in the
        // record, not by the look of the text. "PX" and "?" leave all four members as they were.
        EXPECT_EQ(f.ct_params[app::ct::accuracy_m], c.metering ? "10P" : "0.2") << c.ct_class;
        EXPECT_EQ(f.ct_params[app::ct::rated_fs], c.metering ? "30" : "5") << c.ct_class;
        EXPECT_EQ(f.ct_params[app::ct::accuracy_p], c.protection ? "10P" : "5P") << c.ct_class;
        EXPECT_EQ(f.ct_params[app::ct::rated_alf], c.protection ? "30" : "20") << c.ct_class;
    }
}

TEST_F(EntryTest, MeteringAccuracyThreeOrFiveUnticksRounding) {
    app::Form1& f = page(0);
    // Stored after the form is open and still effective below, so the rounding choice is read when
    // the accuracy changes, not only at start-up.
    store("Xiuyflag", "flag", "1");
    f.ct_params[app::ct::ct_class] = "M";
    // Setting the class in the record did not fill this list, so the metering accuracies are added
    // by hand. Indexes count from 0 at "?", which makes "0.2" entry 2 and "3" entry 7.
    f.Combo3.Clear();
    for (const char* item : {"?", "0.1", "0.2", "0.5", "1", "0.2S", "0.5S", "3", "5"}) {
        f.Combo3.AddItem(item);
    }
    f.Combo3.set_ListIndex(2);  // "0.2": the stored rounding choice ticks it
    EXPECT_TRUE(f.Check9.Enabled());
    EXPECT_EQ(f.Check9.Value(), 1);
    f.Combo3.set_ListIndex(7);  // "3"
    EXPECT_FALSE(f.Check9.Enabled());
    EXPECT_EQ(f.Check9.Value(), 0);
    f.ratio_running = 1;
    f.Combo3.set_ListIndex(3);  // "0.5" while the ratio test runs
    EXPECT_FALSE(f.Check9.Enabled());
    // A running ratio test locks the option but the stored tick returns, whereas accuracy "3" both
    // locks and clears it.
    EXPECT_EQ(f.Check9.Value(), 1);
}

TEST_F(EntryTest, LowerLimitBurdenOfTheChosenCurrentForAMeteringCt) {
    app::Form1& f = page(0);
    // The burden and its power factor have sections of their own for each secondary current; only
    // those for 1 A are stored here.
    store_pair("CTxxfh1A", "xxfh1A", "2.5");
    store_pair("CTxxfhcos1A", "xxfhcos1A", "0.8");
    f.ct_params[app::ct::ct_class] = "P";
    ASSERT_TRUE(f.Combo7.user_select(1));
    EXPECT_EQ(f.Combo14[0].Text(), "3.75");  // class "P" reads nothing
    f.ct_params[app::ct::ct_class] = "M";
    ASSERT_TRUE(f.Combo7.user_select(2));  // nothing stored for 5 A: boxes unchanged
    EXPECT_EQ(f.Combo14[0].Text(), "3.75");
    // The same choice that read nothing under "P" now brings both stored values, since the class
    // in the record is "M".
    ASSERT_TRUE(f.Combo7.user_select(1));
    EXPECT_EQ(f.Combo14[0].Text(), "2.5");
    EXPECT_EQ(f.Combo14[1].Text(), "0.8");
}

TEST_F(EntryTest, ExtensionAndKtdMethod) {
    app::Form1& f = page(0);
    ASSERT_TRUE(f.Combo10.user_select(2));  // "M": the extension applies
    ASSERT_TRUE(f.Combo2.user_select(1));
    EXPECT_EQ(f.ct_params[app::ct::extension], "150");
    // The extension also labels column 6 of both result grids, so the headings have to follow each
    // change of it.
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(0, 6), "      150%");
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(0, 6), "      150%");

    // Puts the two Ktd methods in place of the percentages, so Combo2 now chooses a method and no
    // longer an extension.
    f.Combo2.Clear();
    f.Combo2.AddItem("按循环");
    f.Combo2.AddItem("按Ktd");
    f.Combo2.set_ListIndex(1);
    // A method is no percentage, so the record and the heading fall back from 150 to 120.
    EXPECT_EQ(f.ct_params[app::ct::extension], "120");
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(0, 6), "      120%");
    EXPECT_TRUE(f.Text68.Enabled());
    EXPECT_FALSE(f.Combo15.Enabled());
    EXPECT_FALSE(f.Frame10.Enabled());
    EXPECT_FALSE(f.Combo11.Enabled());

    // The duty cycle is set before the method, because the method reads it to decide on the
    // second-cycle times; with "C-O" those boxes would not be switched on.
    f.Combo15.set_ListIndex(1);  // "C-O-C-O"
    f.Combo2.set_ListIndex(0);   // Ktd from the duty cycle
    EXPECT_EQ(f.ct_params[app::ct::extension], "120");
    EXPECT_FALSE(f.Text68.Enabled());
    EXPECT_TRUE(f.Combo15.Enabled());
    for (forms::TextBox* box : {&f.Text19, &f.Text58, &f.Text59, &f.Text60, &f.Text61}) {
        EXPECT_TRUE(box->Enabled()) << box->Name();
    }
}

TEST_F(EntryTest, KtdFromTheDutyCycleEnablesTheTimesOfTheChosenCycle) {
    app::Form1& f = page(0);
    f.Combo2.Clear();
    f.Combo2.AddItem("按循环");
    f.Combo2.AddItem("按Ktd");
    // The first-cycle times come on in both rows; the second-cycle ones only when the duty cycle
    // has a second cycle.
    const struct {
        int cycle;  // Combo15 entry
        bool second_cycle;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        f.Combo2.set_ListIndex(1);  // typed Ktd: every time box off
        // Combo15 is disabled at this point by the typed Ktd, so its entry is set by code and not
        // as an operator's selection.
        f.Combo15.set_ListIndex(c.cycle);
        f.Combo2.set_ListIndex(0);
        for (forms::Control* on : std::initializer_list<forms::Control*>{
                 &f.Text19, &f.Text58, &f.Label51[0], &f.Label51[1], &f.Combo15, &f.Frame10}) {
            EXPECT_TRUE(on->Enabled()) << on->Name();
        }
        for (forms::Control* second : std::initializer_list<forms::Control*>{
                 &f.Text59, &f.Text60, &f.Text61, &f.Label51[2], &f.Label51[3], &f.Label51[4]}) {
            EXPECT_EQ(second->Enabled(), c.second_cycle) << second->Name();
        }
        EXPECT_EQ(f.ct_params[app::ct::extension], "120");
    }
}

TEST_F(EntryTest, TestDateAndTimeGoToTheRecordOnly) {
    app::Form1& f = page(0);
    // The file is read after the form is open, so whatever start-up writes is already in the text
    // compared at the end.
    const std::string before = folder.read_file("Autoflag.ini");
    ASSERT_TRUE(f.Text11.user_set_text("2024/6/1a"));
    ASSERT_TRUE(f.Text29.user_set_text("10:00"));
    // The date passes no filter, so the trailing "a" stays in the record.
    EXPECT_EQ(f.ct_params[app::ct::test_date], "2024/6/1a");
    EXPECT_EQ(f.ct_params[app::ct::test_time], "10:00");
    EXPECT_EQ(folder.read_file("Autoflag.ini"), before);
}

TEST_F(EntryTest, DutyCycleEnablesTheSecondCycleTimes) {
    app::Form1& f = page(0);
    // A value set while the box is still disabled has to survive the switch of the duty cycle.
    f.Text59.set_Text("250");
    f.Combo15.set_ListIndex(1);
    EXPECT_EQ(f.ct_params[app::ct::duty_cycle], "C-O-C-O");
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &f.Text59, &f.Text60, &f.Text61, &f.Label51[2], &f.Label51[3], &f.Label51[4]}) {
        EXPECT_TRUE(c->Enabled()) << c->Name();
    }
    // The duty cycle's handler touches the second cycle only. The first-cycle times stay off here,
    // since it is the class or the Ktd method that turns them on.
    EXPECT_FALSE(f.Text19.Enabled());
    EXPECT_FALSE(f.Text58.Enabled());
    EXPECT_EQ(f.Text59.Text(), "250");
    // Going back to "C-O" switches the second-cycle times off again, unlike the Ktd method, which
    // leaves them as they were for "C-O".
    f.Combo15.set_ListIndex(0);
    EXPECT_FALSE(f.Text61.Enabled());
    EXPECT_FALSE(f.Label51[4].Enabled());
}

TEST_F(EntryTest, TimesAndTransientFactorsFilteredIntoTheRecord) {
    app::Form1& f = page(0);
    f.Text19.set_Text("1.2.");
    // A second decimal point empties the whole box, and the record with it, instead of cutting the
    // text to "1.2".
    EXPECT_EQ(f.Text19.Text(), "");
    EXPECT_EQ(f.ct_params[app::ct::t_al1_ms], "");
    f.Text69.set_Text("12345678");
    // Longer input is cut to seven characters.
    EXPECT_EQ(f.ct_params[app::ct::rated_ts_ms], "1234567");
    f.Text68.set_Text("1.5");
    EXPECT_EQ(f.ct_params[app::ct::rated_ktd], "1.5");
    // The member is emptied behind the box's back, so only the click can bring "1.5" into it
    // again: the text itself did not change.
    f.ct_params[app::ct::rated_ktd] = "";
    f.Text68.Click();
    EXPECT_EQ(f.ct_params[app::ct::rated_ktd], "1.5");
}

// A text box or an editable combo box, as the code sets its text.
struct EntryBox {
    std::string name;
    // The two functions hide the box type, so text boxes and combo boxes fit in one table.
    std::function<void(const std::string&)> set_text;
    std::function<std::string()> text;
};

// Both functions hold the box by reference, so the box must outlive the entry; only the name is
// copied. The form's boxes last for the whole test.
template <class Box>
EntryBox entry(Box& box) {
    return {box.Name(), [&box](const std::string& t) { box.set_Text(t); },
            [&box] { return box.Text(); }};
}

TEST_F(EntryTest, EveryNumericBoxRunsItsOwnFilterIntoItsMember) {
    app::Form1& f = page(0);
    // The limits differ by box: Text30 and Combo5 keep five characters, Text68 seven, Combo20(2)
    // two. So does a second point: "1.2.3" empties Text58 but stays in Combo5.
    const struct {
        EntryBox box;
        const char* set;
        const char* left;
        int member;  // -1: the box has no member
    } cases[] = {
        {entry(f.Text30), "12a", "12", app::ct::ct_temperature},
        {entry(f.Text30), "123456", "12345", app::ct::ct_temperature},
        {entry(f.Text19), "1.2.", "", app::ct::t_al1_ms},
        {entry(f.Text58), "1.2.3", "", app::ct::t1_ms},
        {entry(f.Text59), "5a", "5", app::ct::t2_ms},
        {entry(f.Text60), "7.5", "7.5", app::ct::t_al2_ms},
        {entry(f.Text61), "1234567", "1234567", app::ct::tfr_ms},
        {entry(f.Text68), "12345678", "1234567", app::ct::rated_ktd},
        {entry(f.Text69), "1.5.", "", app::ct::rated_ts_ms},
        {entry(f.Combo4), "0.855", "0.85", app::ct::rated_pf},
        {entry(f.Combo4), "1234", "1", app::ct::rated_pf},
        {entry(f.Combo5), "123456", "12345", app::ct::rated_alf},
        {entry(f.Combo5), "1.2.3", "1.2.3", app::ct::rated_alf},
        {entry(f.Combo6), "1.5.", "", app::ct::rated_ipn},
        {entry(f.Combo6), "?", "?", app::ct::rated_ipn},
        {entry(f.Combo20[1]), "1a", "1", -1},
        {entry(f.Combo20[2]), "123", "12", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.name + " set to " + c.set);
        // Emptying the box first makes the next text a change, and keeps the result of one row
        // from passing for that of the next row on the same box.
        c.box.set_text("");
        c.box.set_text(c.set);
        EXPECT_EQ(c.box.text(), c.left);
        // The winding boxes have no member in the record, so only their text is checked.
        if (c.member >= 0) {
            EXPECT_EQ(f.ct_params[c.member], c.left);
        }
    }
}

TEST_F(EntryTest, WindingNumbersAreStoredWhenTheBoxIsLeft) {
    app::Form1& f = page(0);
    ASSERT_TRUE(f.Combo20[0].user_focus());
    ASSERT_TRUE(f.Combo20[0].user_set_text("1a"));
    // The filter works while typing, but the file is written only when the focus leaves the box,
    // so the two are checked apart.
    EXPECT_EQ(f.Combo20[0].Text(), "1");
    EXPECT_EQ(stored("CTwind", "wind"), "");  // not before leaving
    ASSERT_TRUE(f.Combo20[2].user_focus());
    EXPECT_EQ(stored("CTwind", "wind"), "1");
    ASSERT_TRUE(f.Combo20[2].user_set_text("123"));
    EXPECT_EQ(f.Combo20[2].Text(), "12");
    // Leaving the box empty puts its default "2" into it, and that default is what gets stored.
    ASSERT_TRUE(f.Combo20[2].user_set_text(""));
    ASSERT_TRUE(f.Combo20[1].user_focus());
    EXPECT_EQ(f.Combo20[2].Text(), "2");
    EXPECT_EQ(stored("CTwind2", "wind2"), "2");
}

// ---------------- on-screen keyboard ----------------

TEST_F(EntryTest, KeyboardStartsOnClickAndEndsWhenTheBoxIsLeft) {
    folder.write_file("zemtest.conf", "keyboard = onboard\n");
    app::Form1& f = page(0);

    ASSERT_TRUE(f.Text10.user_focus());
    ASSERT_TRUE(f.Text10.user_click());
    ASSERT_EQ(rt.started_processes().size(), 1u);
    EXPECT_EQ(rt.started_processes()[0].command, "onboard");
    // The id is held in two fields, and both have to go back to 0 once the keyboard has ended, or
    // the next leave would act on a process already gone.
    const platform::ProcessId id = rt.started_processes()[0].id;
    EXPECT_EQ(f.settings_state.osk_task_id, id);
    EXPECT_EQ(f.settings_state.osk_process, id);

    // A second click into the same box starts nothing.
    ASSERT_TRUE(f.Text10.user_click());
    EXPECT_EQ(rt.started_processes().size(), 1u);

    // Moving to another box ends the keyboard, releases the handle, and starts a new one.
    ASSERT_TRUE(f.Text12.user_focus());
    // Comparing the whole list shows that exactly one process was ended and that it was the one
    // started above.
    EXPECT_EQ(rt.ended_processes(), std::vector<platform::ProcessId>{id});
    EXPECT_EQ(f.settings_state.osk_task_id, 0);
    EXPECT_EQ(f.settings_state.osk_process, 0);
    ASSERT_TRUE(f.Text12.user_click());
    ASSERT_EQ(rt.started_processes().size(), 2u);

    // Leaving again ends only the running keyboard, once.
    ASSERT_TRUE(f.Text30.user_focus());
    // Text30 started no keyboard, so leaving it ends nothing. The total stays at 2: one for Text10
    // and one for Text12.
    ASSERT_TRUE(f.Text13.user_focus());
    EXPECT_EQ(rt.ended_processes().size(), 2u);
}

TEST_F(EntryTest, KeyboardWithoutCommandOrFailingToStartRunsNothing) {
    app::Form1& f = page(0);
    // Written after the form is open and still obeyed, so the command is looked up at the click
    // and not at start-up.
    folder.write_file("zemtest.conf", "keyboard =\n");  // no keyboard wanted
    ASSERT_TRUE(f.Text13.user_focus());
    ASSERT_TRUE(f.Text13.user_click());
    EXPECT_TRUE(rt.started_processes().empty());
    EXPECT_EQ(f.settings_state.osk_task_id, 0);

    folder.write_file("zemtest.conf", "keyboard = onboard\n");
    // A start that fails must leave both ids at 0, so that leaving the box below has no process to
    // end.
    rt.fail_process_start();
    ASSERT_TRUE(f.Text13.user_click());
    EXPECT_EQ(f.settings_state.osk_task_id, 0);
    EXPECT_EQ(f.settings_state.osk_process, 0);
    ASSERT_TRUE(f.Text12.user_focus());
    EXPECT_TRUE(rt.ended_processes().empty());
}

// A missing setting differs from an empty one: without the line the default command runs, while
// "keyboard =" in the test above starts nothing.
TEST_F(EntryTest, WithoutAKeyboardLineTheKeyboardIsOnboard) {
    app::Form1& f = page(0);
    ASSERT_TRUE(f.Text13.user_focus());
    ASSERT_TRUE(f.Text13.user_click());
    ASSERT_EQ(rt.started_processes().size(), 1u);
    EXPECT_EQ(rt.started_processes()[0].command, "onboard");
}

}  // namespace
}  // namespace settings_test
