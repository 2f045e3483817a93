// Which controls the rated-value handlers switch on and off, which boxes bring the on-screen
// keyboard, and the rated-value effects that reach controls of neighbouring subsystems.

#include <string>
#include <vector>

#include "tests/support/program/program_harness.h"

namespace settings_test {

using SettingsFormTest = test_support::ProgramHarness;
namespace {

using EntryControlsTest = SettingsFormTest;

// ---------------- Ktd method ----------------

enum class After { on, off, kept };

// The controls of the Ktd choice, in one order for every row of the table below.
std::vector<forms::Control*> ktd_controls(app::Form1& f) {
    return {&f.Label24,    &f.Text68,     &f.Label60,    &f.Combo15, &f.Frame10, &f.Label25,
            &f.Combo11,    &f.Label51[0], &f.Label51[1], &f.Text19,  &f.Text58,  &f.Label51[2],
            &f.Label51[3], &f.Label51[4], &f.Text59,     &f.Text60,  &f.Text61};
}

TEST_F(EntryControlsTest, KtdMethodSwitchesExactlyItsControls) {
    app::Form1& f = page(0);
    constexpr After on = After::on, off = After::off, kept = After::kept;
    const struct {
        const char* method;
        int cycle;  // Combo15 entry: 0 "C-O", 1 "C-O-C-O"
        std::vector<After> after;
    } cases[] = {
        // Ktd typed: only its own box and label.
        {"按Ktd",
         0,
         {on, on, off, off, off, off, off, off, off, off, off, off, off, off, off, off, off}},
        {"按Ktd",
         1,
         {on, on, off, off, off, off, off, off, off, off, off, off, off, off, off, off, off}},
        // Ktd from the duty cycle: the times of the first cycle always, of the second only
        // for "C-O-C-O"; otherwise the second cycle's boxes stay as they were.
        {"按循环",
         0,
         {off, off, on, on, on, on, on, on, on, on, on, kept, kept, kept, kept, kept, kept}},
        {"按循环", 1, {off, off, on, on, on, on, on, on, on, on, on, on, on, on, on, on, on}},
        // A plain extension switches nothing.
        {"150", 0, std::vector<After>(17, kept)},
    };
    for (const auto& c : cases) {
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(c.method) + " cycle " + std::to_string(c.cycle) +
                         (before ? " from all on" : " from all off"));
            f.Combo15.set_ListIndex(c.cycle);
            f.Combo2.Clear();
            for (const char* item : {"120", "按循环", "按Ktd", "150"}) f.Combo2.AddItem(item);
            const auto controls = ktd_controls(f);
            for (forms::Control* control : controls) control->set_Enabled(before);
            f.Combo2.set_Text(c.method);
            ASSERT_EQ(controls.size(), c.after.size());
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const bool expected = c.after[i] == kept ? before : c.after[i] == on;
                EXPECT_EQ(controls[i]->Enabled(), expected) << controls[i]->Name();
            }
            EXPECT_EQ(f.ct_params[app::ct::extension],
                      c.method == std::string("150") ? "150" : "120");
        }
    }
}

// ---------------- report names ----------------

TEST_F(EntryControlsTest, EveryForbiddenCharacterIsReportedAndRemovedFromBothNames) {
    app::Form1& f = page(0);
    const struct {
        std::string typed;
        std::size_t messages;  // one per kind found, in every run the removals start
    } cases[] = {
        {"x/y", 1},
        {"x\\y", 1},
        {"x:y", 1},
        {"x*y", 1},
        {"x?y", 1},
        {"x\"y", 1},
        {"x<y", 1},
        {"x>y", 1},
        {"x|y", 1},
        {"x<<>>y", 3},
        // All nine: 9 in the first run, 8 in the run the first removal starts, and so on.
        {"x/\\?:\"|<>*y", 45},
    };
    const struct {
        int tab;
        forms::TextBox* box;
        const char* section;
    } boxes[] = {{0, &f.Text10, "CTname"}, {5, &f.Text39, "PTname"}};
    for (const auto& b : boxes) {
        f.SSTab1.set_Tab(b.tab);
        for (const auto& c : cases) {
            SCOPED_TRACE(b.box->Name() + " " + c.typed);
            const std::size_t before = rt.message_boxes().size();
            ASSERT_TRUE(b.box->user_set_text(c.typed));
            EXPECT_EQ(rt.message_boxes().size() - before, c.messages);
            EXPECT_EQ(b.box->Text(), "xy");
            EXPECT_EQ(stored(b.section, "name"), "xy");
            ASSERT_TRUE(b.box->user_set_text(""));
            EXPECT_EQ(stored(b.section, "name"), "");
        }
    }
    EXPECT_EQ(f.ct_params[app::ct::report_name], "");
}

// ---------------- on-screen keyboard ----------------

TEST_F(EntryControlsTest, OnlyTheNameModelAndSerialBoxesBringTheKeyboard) {
    folder.write_file("zemtest.conf", "keyboard = onboard\n");
    app::Form1& f = page(0);
    const struct {
        int tab;
        forms::TextBox* box;
        forms::TextBox* elsewhere;  // a box on the same page to move the focus to
        bool keyboard;
    } cases[] = {
        {0, &f.Text10, &f.Text30, true},  {0, &f.Text12, &f.Text30, true},
        {0, &f.Text13, &f.Text30, true},  {5, &f.Text39, &f.Text25, true},
        {5, &f.Text63, &f.Text25, true},  {5, &f.Text64, &f.Text25, true},
        {0, &f.Text30, &f.Text11, false}, {0, &f.Text11, &f.Text29, false},
        {0, &f.Text29, &f.Text11, false}, {5, &f.Text25, &f.Text57, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->Name());
        f.SSTab1.set_Tab(c.tab);
        const std::size_t started = rt.started_processes().size();
        const std::size_t ended = rt.ended_processes().size();
        ASSERT_TRUE(c.box->user_focus());
        ASSERT_TRUE(c.box->user_click());
        EXPECT_EQ(rt.started_processes().size(), started + (c.keyboard ? 1u : 0u));
        ASSERT_TRUE(c.elsewhere->user_focus());
        EXPECT_EQ(rt.ended_processes().size(), ended + (c.keyboard ? 1u : 0u));
        EXPECT_EQ(f.settings_state.osk_task_id, 0);
    }
}

}  // namespace
}  // namespace settings_test
