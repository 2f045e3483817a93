// The standard and class lists on the CT settings page, as the operator uses them.

#include <string>
#include <vector>

#include "settings/class_rules.h"
#include "tests/support/program/program_harness.h"

namespace settings_test {

namespace {

using ClassTest = test_support::ProgramHarness;

// Gives the zero-based position of the first entry exactly equal to `item`, or -1 when the list
// has none. pick() checks for the -1 before it selects.
int index_of(const forms::ComboBox& box, const std::string& item) {
    for (int i = 0; i < box.ListCount(); ++i) {
        if (box.List(i) == item) return i;
    }
    return -1;
}

// Picks `item` in a list box as the operator would.
void pick(forms::ComboBox& box, const std::string& item) {
    const int i = index_of(box, item);
    // A failed ASSERT leaves only this helper, not the calling test: the failure is recorded and
    // the test goes on with the old selection. The box name and item in the message tell which
    // pick it was.
    ASSERT_GE(i, 0) << box.Name() << " has no " << item;
    ASSERT_TRUE(box.user_select(i)) << box.Name() << " " << item;
}

// Copies the entries in list order, so comparing the result checks order and count as well as
// content.
std::vector<std::string> items_of(const forms::ComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.ListCount(); ++i) out.push_back(box.List(i));
    return out;
}

// Only Combo9 is operated here. The tool tip, the class list, the chosen class and both record
// members have to follow from that one selection.
TEST_F(ClassTest, StandardChoosesItsClassListAndFirstClass) {
    app::Form1& f = page(0);
    const struct {
        const char* standard;
        const char* tool_tip;
        const char* ct_class;
        std::size_t classes;
    } cases[] = {{"60044-6", "GB16847", "TPY", 4},
                 {"61869-2", "GB20840.2", "P", 9},
                 {"60044-1", "GB1208", "P", 5}};
    // The rows share one form, so each standard has to replace the list left by the row before: 4
    // classes, then 9, then 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        pick(f.Combo9, c.standard);
        EXPECT_EQ(f.ct_params[app::ct::standard], c.standard);
        EXPECT_EQ(f.Combo9.ToolTipText(), c.tool_tip);
        EXPECT_EQ(f.Combo10.Text(), c.ct_class);
        EXPECT_EQ(f.ct_params[app::ct::ct_class], c.ct_class);
        EXPECT_EQ(static_cast<std::size_t>(f.Combo10.ListCount()), c.classes);
    }
}

// A set of model 5 tests protective classes only and one of model 6 metering only: the class
// list the model's answer leaves stays so under every standard picked afterwards. A full set
// (model 3) takes each standard's own list.
TEST_F(ClassTest, TheModelsClassListOutlivesEveryChangeOfStandard) {
    // The model word is given as a float, and `classes` is the list expected to stay in Combo10
    // after each standard.
    const struct {
        float model_word;
        std::vector<std::string> classes;  // empty: the standard's own
    } models[] = {{5, {"P"}}, {6, {"M"}}, {3, {}}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model_word);
        // The form is opened anew for each model and shut down at the end of the pass, so the
        // class list fixed by model 5 can't reach the row of model 6 or 3.
        app::Form1& f = page(0);
        f.take_model_word(m.model_word);
        for (const char* standard : {"60044-6", "61869-2", "60044-1"}) {
            SCOPED_TRACE(standard);
            pick(f.Combo9, standard);
            if (m.classes.empty()) {
                // The expected count comes from the rule table itself, so this row follows changes
                // to the table. The result is dereferenced directly, so each standard in the loop
                // needs an entry there.
                EXPECT_EQ(
                    f.Combo10.ListCount(),
                    static_cast<int>(settings::classes_of_standard(standard)->classes.size()));
                continue;
            }
            EXPECT_EQ(items_of(f.Combo10), m.classes);
            // The chosen class comes from the model's list too: with model 6, picking "60044-6"
            // leaves "M" selected, where a full set would get "TPY".
            EXPECT_EQ(f.Combo10.Text(), m.classes.front());
            EXPECT_EQ(f.ct_params[app::ct::ct_class], m.classes.front());
            EXPECT_EQ(f.ct_params[app::ct::standard], standard);
        }
        shut_down();
    }
}

TEST_F(ClassTest, OpenClassThenPRestoresDefaultsAndTheCurrentsShownBefore) {
    app::Form1& f = page(0);
    // Both currents are entered before the class is opened, because choosing "?" is what saves
    // them for the later return.
    ASSERT_TRUE(f.Combo6.user_set_text("750"));
    pick(f.Combo7, "1");

    pick(f.Combo10, "?");
    for (forms::ComboBox* box :
         {&f.Combo1, &f.Combo3, &f.Combo4, &f.Combo5, &f.Combo6, &f.Combo7}) {
        EXPECT_EQ(box->Text(), "?") << box->Name();
    }
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&f.Label22, &f.Combo3, &f.Label27, &f.Combo5}) {
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
    EXPECT_FALSE(f.Combo14[0].Enabled());
    EXPECT_EQ(f.ct_params[app::ct::rated_va], "?");
    // "?" is never stored: the file keeps the currents entered before.
    EXPECT_EQ(stored("CTipn", "CTipn"), "750");
    EXPECT_EQ(stored("CTisn", "CTisn"), "1");

    // Leaving "?" for "P" fills accuracy, limit factor, power factor and burden with the defaults
    // of the class, but the two currents with the saved 750 and 1.
    pick(f.Combo10, "P");
    const struct {
        forms::ComboBox* box;
        const char* text;
    } after[] = {{&f.Combo3, "5P"}, {&f.Combo5, "20"},  {&f.Combo4, "0.8"},
                 {&f.Combo1, "5"},  {&f.Combo6, "750"}, {&f.Combo7, "1"}};
    for (const auto& a : after) EXPECT_EQ(a.box->Text(), a.text) << a.box->Name();
    EXPECT_TRUE(f.Combo3.Enabled());
    EXPECT_TRUE(f.Combo5.Enabled());
    const std::pair<int, const char*> members[] = {
        {app::ct::ct_class, "P"},   {app::ct::accuracy_p, "5P"}, {app::ct::rated_alf, "20"},
        {app::ct::rated_pf, "0.8"}, {app::ct::rated_va, "5"},    {app::ct::rated_ipn, "750"},
        {app::ct::rated_isn, "1"}};
    // The record is compared as well as the boxes, so a default that only reached the screen would
    // fail here.
    for (const auto& [index, text] : members) EXPECT_EQ(f.ct_params[index], text) << index;

    // The saved currents stay and come back at every later class that writes defaults.
    ASSERT_TRUE(f.Combo6.user_set_text("1500"));
    pick(f.Combo10, "PX");
    // Typing 1500 did not renew the saved value, which dates from the moment "?" was chosen, so
    // "PX" overwrites the typed current with 750.
    EXPECT_EQ(f.Combo6.Text(), "750");
}

TEST_F(ClassTest, OpenClassChosenTwiceSavesTheOpenCurrents) {
    app::Form1& f = page(0);
    pick(f.Combo10, "?");
    // Clearing the selection makes the next pick of "?" a new selection, though the class was
    // already open.
    f.Combo10.set_ListIndex(-1);
    // The current boxes already show "?" by now, so this second choice saves "?" over the currents
    // saved by the first.
    pick(f.Combo10, "?");
    EXPECT_EQ(f.settings_state.saved_ipn_text, "?");
    EXPECT_EQ(f.settings_state.saved_isn_text, "?");
    pick(f.Combo10, "P");
    // The "?" texts are put back: the currents stay open for the evaluation.
    EXPECT_EQ(f.Combo6.Text(), "?");
    EXPECT_EQ(f.Combo7.Text(), "?");
    EXPECT_EQ(f.Combo3.Text(), "5P");
}

TEST_F(ClassTest, ClassChosenByTheEvaluationKeepsTheOpenEntries) {
    app::Form1& f = page(0);
    pick(f.Combo10, "?");
    const struct {
        const char* ct_class;
        const char* limit_factor;
    } cases[] = {{"P", "20"}, {"M", "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ct_class);
        // The flag holds for one class change: the handler sets it back to 0, so it has to be set
        // again before each selection.
        f.class_guessed = 1;
        // With the flag set, the class brings only its limit factor, 20 for "P" and 5 for "M". The
        // other five boxes stay "?", where an operator's pick of "P" would write 5P, 0.8 and the
        // rest.
        f.Combo10.set_ListIndex(index_of(f.Combo10, c.ct_class));
        EXPECT_EQ(f.class_guessed, 0);
        for (forms::ComboBox* box : {&f.Combo1, &f.Combo3, &f.Combo4, &f.Combo6, &f.Combo7}) {
            EXPECT_EQ(box->Text(), "?") << box->Name();
        }
        EXPECT_EQ(f.Combo5.Text(), c.limit_factor);
        // Opens the class again with the flag at 0, so the next row starts from "?" in the boxes
        // once more.
        pick(f.Combo10, "?");
    }
}

TEST_F(ClassTest, MeteringClassRestoresTheLowerLimitOfTheSecondaryCurrent) {
    // The stored 2.5 is used only in the first row, with flag "1" and 5 A chosen. A flag of "0", a
    // missing section or an open current each give 3.75.
    const struct {
        const char* flag;      // [CTxxfh5Aflag] flag; nullptr: no such section
        const char* isn;       // Combo7 when "M" is chosen
        const char* lower_va;  // Combo14(0) afterwards
    } cases[] = {{"1", "5", "2.5"}, {"0", "5", "3.75"}, {nullptr, "5", "3.75"}, {"1", "?", "3.75"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag ? c.flag : "none") + " " + c.isn);
        // Removed before the form is opened, so that a section stored for one row can't supply the
        // value in the next, above all in the row without a section.
        std::filesystem::remove(ini_path());
        if (c.flag) store_pair("CTxxfh5A", "xxfh5A", "2.5", c.flag);
        app::Form1& f = page(0);
        // The current comes before the class, because the handler of "M" needs it to pick the
        // stored section: flag "1" with "?" finds none and gives 3.75.
        pick(f.Combo7, c.isn);
        pick(f.Combo10, "M");
        EXPECT_EQ(f.Combo14[0].Text(), c.lower_va);
        // The number kept for the evaluation has to agree with the text in the box. 2.5 and 3.75
        // are exact in a float, so comparing for equality works.
        EXPECT_EQ(f.lower_burden_va, std::stof(c.lower_va));
        EXPECT_TRUE(f.Combo14[0].Enabled());
        EXPECT_TRUE(f.Label18[1].Enabled());
        EXPECT_EQ(f.Combo3.Text(), "0.5");
        EXPECT_EQ(f.Combo5.Text(), "5");
        EXPECT_EQ(f.Label22.Caption(), "    精度:");
        EXPECT_EQ(f.Label27.Caption(), "     保安系数(FS):");
        EXPECT_EQ(f.Label16.Caption(), "扩展倍率(%):");
        EXPECT_EQ(items_of(f.Combo2), (std::vector<std::string>{"120", "150", "200", "300"}));
        shut_down();
    }
}

TEST_F(ClassTest, RoundingOptionOnlyForAMeteringCt) {
    store("Xiuyflag", "flag", "1");
    app::Form1& f = page(0);
    // The option is enabled only with both flags at 0; a running ratio test or the automatic ratio
    // is enough to lock it.
    const struct {
        std::int16_t ratio_running, auto_ratio;
        bool enabled;
    } cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
    for (const auto& c : cases) {
        // Gives each row its own trace number: 0, 10 and 1.
        SCOPED_TRACE(c.ratio_running * 10 + c.auto_ratio);
        f.ratio_running = c.ratio_running;
        f.auto_ratio = c.auto_ratio;
        pick(f.Combo10, "M");
        EXPECT_EQ(f.Check9.Enabled(), c.enabled);
        // The stored tick is shown in all three rows, even where the box is locked, so the flags
        // affect Enabled but not Value.
        EXPECT_EQ(f.Check9.Value(), 1);
        for (const char* other : {"P", "PR", "?", "PX"}) {
            pick(f.Combo10, other);
            EXPECT_FALSE(f.Check9.Enabled()) << other;
            EXPECT_EQ(f.Check9.Value(), 0) << other;
            // Going back to "M" ticks the box again, so the next class in the list has a tick to
            // clear.
            pick(f.Combo10, "M");
        }
        // Leaves "M" at the end of the row, so that the next row's pick of "M" is a real change of
        // class and its handler sees the new flags.
        pick(f.Combo10, "P");
    }
}

TEST_F(ClassTest, TransientClassesTsAndTheirDutyCycleTimesByStandard) {
    app::Form1& f = page(0);
    // The same class can differ by standard: "TPZ" has a Ts entry under "60044-6" but not under
    // "61869-2", while "TPY" has one under both.
    const struct {
        const char* standard;
        const char* ct_class;
        bool ts;
    } cases[] = {{"61869-2", "TPZ", false}, {"61869-2", "TPX", false}, {"61869-2", "TPY", true},
                 {"60044-6", "TPZ", true},  {"60044-6", "TPY", true},  {"60044-6", "TPX", false},
                 {"60044-6", "TPS", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.standard) + " " + c.ct_class);
        pick(f.Combo9, c.standard);
        pick(f.Combo10, c.ct_class);
        EXPECT_EQ(f.Label26.Enabled(), c.ts);
        EXPECT_EQ(f.Text69.Enabled(), c.ts);
        EXPECT_TRUE(f.Combo11.Enabled());
        EXPECT_TRUE(f.Combo12.Enabled());
        EXPECT_FALSE(f.Combo3.Enabled());
        EXPECT_FALSE(f.Combo14[0].Enabled());
        EXPECT_EQ(f.Combo7.Text(), "1");  // a transient class selects 1 A
        // Under "61869-2" Combo2 holds the Ktd method instead of the extension. "按循环" is
        // preselected, so the typed Ktd is off and the duty cycle frame is on.
        const bool method = std::string(c.standard) == "61869-2";
        EXPECT_EQ(f.Combo2.Enabled(), method);
        if (method) {
            EXPECT_EQ(f.Label16.Caption(), "规范:");
            EXPECT_EQ(f.Combo2.Text(), "按循环");
            EXPECT_FALSE(f.Text68.Enabled());
            EXPECT_TRUE(f.Frame10.Enabled());
        }
    }
}

TEST_F(ClassTest, SecondCycleTimesOfTpxAndTpyFollowTheDutyCycle) {
    app::Form1& f = page(0);
    pick(f.Combo9, "60044-6");
    for (const char* ct_class : {"TPX", "TPY"}) {
        for (const int cycle : {0, 1}) {
            SCOPED_TRACE(std::string(ct_class) + (cycle ? " C-O-C-O" : " C-O"));
            // Chosen before the class, because the duty cycle's own handler switches the
            // second-cycle boxes too; "TPZ" then turns them on again.
            f.Combo15.set_ListIndex(cycle);
            pick(f.Combo10, "TPZ");  // every second-cycle time on
            // Gives both directions something to show. The text boxes start on, so "C-O" has to
            // switch them off; the labels start off, so "C-O-C-O" has to switch them on.
            for (int i : {2, 3, 4}) f.Label51[i].set_Enabled(false);
            pick(f.Combo10, ct_class);
            for (forms::TextBox* box : {&f.Text59, &f.Text60, &f.Text61}) {
                EXPECT_EQ(box->Enabled(), cycle == 1) << box->Name();
            }
            for (int i : {2, 3, 4}) EXPECT_EQ(f.Label51[i].Enabled(), cycle == 1) << i;
            EXPECT_TRUE(f.Frame10.Enabled());
            EXPECT_TRUE(f.Text19.Enabled());
        }
    }
}

TEST_F(ClassTest, TransientClassSelectsOneAmpereUnlessASavedFiveComesBack) {
    app::Form1& f = page(0);
    pick(f.Combo7, "5");
    pick(f.Combo10, "?");  // saves "5"
    // The standard selects "TPY" by itself. That class would choose 1 A, but it also ends the open
    // class, and the saved 5 put back then wins.
    pick(f.Combo9, "60044-6");
    EXPECT_EQ(f.Combo10.Text(), "TPY");
    EXPECT_EQ(f.Combo7.Text(), "5");
    EXPECT_EQ(stored("CTisn", "CTisn"), "5");
}

TEST_F(ClassTest, EveryClassSwitchesItsEntriesAsTheTableSays) {
    app::Form1& f = page(0);
    // The standard is fixed for the whole table, because Ts and the use of Combo2 depend on it.
    // That is why the extension column is on for the transient classes.
    pick(f.Combo9, "61869-2");
    // Per class: lower-limit burden, extension, accuracy, ALF/FS, Ktd, Kssc, Ts, Tp, duty cycle
    // (the state after the class, the method of "61869-2" included).
    const struct {
        const char* ct_class;
        std::vector<bool> on;
    } cases[] = {
        {"P", {false, false, true, true, false, false, false, false, false}},
        {"?", {false, false, false, false, false, false, false, false, false}},
        {"PR", {false, false, true, true, false, false, true, false, false}},
        {"M", {true, true, true, true, false, false, false, false, false}},
        {"PX", {false, false, true, true, false, false, false, false, false}},
        {"PXR", {false, false, true, true, false, false, false, false, false}},
        {"TPY", {false, true, false, false, false, true, true, true, true}},
        {"TPX", {false, true, false, false, false, true, false, true, true}},
        {"TPZ", {false, true, false, false, false, true, false, true, true}},
    };
    // The classes run in table order on one form, so each one has to undo what the class before it
    // switched: "TPY" after "PXR" turns accuracy off and the duty cycle on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ct_class);
        pick(f.Combo10, c.ct_class);
        // groups[g] belongs to column g of `on`: both need the same order and the same nine
        // entries, since the loop below runs to the size of `on`.
        const std::vector<forms::Control*> groups[] = {
            {&f.Combo14[0], &f.Combo14[1], &f.Label18[1]},
            {&f.Label16, &f.Combo2},
            {&f.Label22, &f.Combo3},
            {&f.Label27, &f.Combo5},
            {&f.Label24, &f.Text68},
            {&f.Label23, &f.Combo12},
            {&f.Label26, &f.Text69},
            {&f.Label25, &f.Combo11},
            {&f.Label60, &f.Combo15}};
        for (std::size_t g = 0; g < c.on.size(); ++g) {
            for (forms::Control* control : groups[g]) {
                EXPECT_EQ(control->Enabled(), c.on[g]) << control->Name();
            }
        }
        // The result grids and their frames are no part of the table: they stay enabled for all
        // nine classes.
        for (forms::Control* grid : std::initializer_list<forms::Control*>{
                 &f.MSFlexGrid1, &f.MSFlexGrid2, &f.Frame12, &f.Frame13}) {
            EXPECT_TRUE(grid->Enabled()) << grid->Name();
        }
    }
}

}  // namespace
}  // namespace settings_test
