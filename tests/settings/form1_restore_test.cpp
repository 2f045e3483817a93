// Start-up of the main window with the settings file in its various states.

#include <algorithm>
#include <string>
#include <vector>

#include "app/ct_params.h"
#include "app/modules.h"
#include "settings/entry_lists.h"
#include "tests/support/program/program_harness.h"

namespace settings_test {

using SettingsFormTest = test_support::ProgramHarness;
namespace {

using app::ct::Index;

// Appends whole strings, so a unit of several bytes, such as one Chinese character, is never
// split. A count of zero or less gives an empty string.
std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// Checks the state that the filling of the lists and a restore without stored pairs leave behind:
// first the boxes, then the record their handlers write. The other tests here rely on these values
// as the defaults that a stored pair has to replace.
TEST_F(SettingsFormTest, EntryListsAfterStartUp) {
    app::Form1& f = start();
    EXPECT_EQ(f.Combo16.ListCount(), 15);
    EXPECT_EQ(f.Combo16.Text(), "57.74V");
    EXPECT_EQ(f.Combo20[0].List(8), "9");
    // The entries skip 10: index 8 is "9" and index 9 is already "11". From here on an entry's
    // index cannot be turned into its number by adding one.
    EXPECT_EQ(f.Combo20[0].List(9), "11");
    EXPECT_EQ(f.Combo20[0].Text(), "1");
    EXPECT_EQ(f.Combo20[1].Text(), "1");
    EXPECT_EQ(f.Combo20[2].Text(), "2");
    EXPECT_EQ(f.Combo14[1].Text(), "1");  // not one of its items "0.8", "1.0"
    EXPECT_EQ(f.Combo10.Text(), "P");
    EXPECT_EQ(f.Combo9.Text(), "60044-1");
    EXPECT_EQ(f.Combo3.Text(), "5P");
    EXPECT_EQ(f.Label22.Caption(), "复合误差:");
    EXPECT_EQ(f.Label27.Caption(), "准确限值系数(ALF):");
    EXPECT_EQ(f.Text11.Text(), "2024/5/6");
    // The hour carries no leading zero, but minutes and seconds do; the date has none in month or
    // day.
    EXPECT_EQ(f.Text29.Text(), "9:03:07");
    EXPECT_EQ(f.Text57.Text(), "2024/5/6");
    EXPECT_EQ(f.Text62.Text(), "9:03:07");
    for (forms::TextBox* box : {&f.Text19, &f.Text58, &f.Text59, &f.Text60, &f.Text61}) {
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
    // The record after the filling and the restore.
    const std::pair<Index, const char*> members[] = {
        {app::ct::test_date, "2024/5/6"}, {app::ct::rated_frequency, "50Hz"},
        {app::ct::rated_isn, "5"},        {app::ct::rated_ipn, "300"},
        {app::ct::rated_pf, "0.8"},       {app::ct::accuracy_p, "5P"},
        {app::ct::rated_alf, "20"},       {app::ct::test_time, "9:03:07"},
        {app::ct::ct_temperature, "25"},  {app::ct::extension, "120"},
        {app::ct::duty_cycle, "C-O"},     {app::ct::t1_ms, "100"},
        {app::ct::t2_ms, "100"},          {app::ct::t_al1_ms, "40"},
        {app::ct::t_al2_ms, "40"},        {app::ct::tfr_ms, "300"}};
    for (const auto& [index, text] : members) EXPECT_EQ(f.ct_params[index], text) << index;
    // These members have to stay empty after start-up. A handler that begins to fill one of them
    // during the filling or the restore fails here, with the index in the message.
    for (int index : {4, 5, 6, 31, 32, 33, 34, 35}) EXPECT_EQ(f.ct_params[index], "") << index;
    EXPECT_EQ(f.pt_freq, 50.0f);
}

// With nothing to restore, the defaults of the filling stay in the boxes. Only the two rated
// currents are applied again once the file is open, which is why their flag and value appear in it
// while the pairs checked further down do not.
TEST_F(SettingsFormTest, NoSettingsFileShowsDefaultsAndStoresTheRatedCurrents) {
    app::Form1& f = start();

    EXPECT_EQ(f.Combo6.Text(), "300");
    EXPECT_EQ(f.Combo7.ListIndex(), 2);
    EXPECT_EQ(f.Combo8.Text(), "50Hz");
    EXPECT_EQ(f.Combo19.Text(), "50Hz");
    EXPECT_EQ(f.Combo16.ListIndex(), 0);
    EXPECT_EQ(f.Text30.Text(), "25");
    EXPECT_EQ(f.Label62.Caption(), "25°C");
    EXPECT_EQ(f.Text25.Text(), "35");
    EXPECT_EQ(f.Text10.Text(), "");
    for (forms::CheckBox* box :
         {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check5, &f.Check11, &f.Check13}) {
        EXPECT_EQ(box->Value(), 0) << box->Name();
    }
    // The lower-limit burden belongs to the metering class. The default class is P, so both boxes
    // and their label stay disabled; MeteringRestoreTest below covers the enabled state with class
    // M.
    EXPECT_FALSE(f.Combo14[0].Enabled());
    EXPECT_FALSE(f.Combo14[1].Enabled());
    EXPECT_FALSE(f.Label18[1].Enabled());

    EXPECT_EQ(stored("CTipnflag", "flag"), "1");
    EXPECT_EQ(stored("CTipn", "CTipn"), "300");
    EXPECT_EQ(stored("CTisnflag", "flag"), "1");
    EXPECT_EQ(stored("CTisn", "CTisn"), "5");
    // What the filling set before the program folder was known is not stored.
    for (const char* flag : {"CTFrqflag", "PTFrqflag", "PTusnflag", "CTTmpflag", "CTwindflag",
                             "CTNameflag", "Autoflag", "Rctflag"}) {
        EXPECT_EQ(stored(flag, "flag"), "") << flag;
    }
    EXPECT_TRUE(rt.message_boxes().empty());
}

// Each pair is a value section plus a section of the same name ending in "flag", which store_pair
// writes together. Values such as 600, 1, 60Hz and 100V differ from the defaults 300, 5, 50Hz and
// 57.74V, so a pair that is skipped shows up in its box.
TEST_F(SettingsFormTest, EveryPairFlaggedIsRestoredAndStoredBack) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } pairs[] = {{"CTname", "name", "一号变比试验"},
                 {"CTtype", "type", "LZZBJ9-10"},
                 {"CTsn", "sn", "SN-001"},
                 {"CTTmp", "Tmp", "30.5"},
                 {"CTRctTmp", "RctTmp", "75"},
                 {"CTipn", "CTipn", "600"},
                 {"CTisn", "CTisn", "1"},
                 {"CTFrq", "Frq", "60Hz"},
                 {"CTwind", "wind", "2"},
                 {"CTwind1", "wind1", "3"},
                 {"CTwind2", "wind2", "14"},
                 {"PTname", "name", "电压互感器"},
                 {"PTsn", "sn", "P-77"},
                 {"PTType", "Type", "JDZ10-10"},
                 {"PTupn", "PTupn", "10kV"},
                 {"PTusn", "PTusn", "100V"},
                 {"PTFrq", "Frq", "60Hz"}};
    for (const auto& p : pairs) store_pair(p.section, p.key, p.value);
    // Autoflag stands before the item flags: FlagsAreReadThroughTheBufferOfTheirStep shows that
    // Check1 stays off when Autoflag reads as zero, even with Rctflag at 1. All seven are
    // therefore set here.
    for (const char* flag : {"Autoflag", "Rctflag", "Excitationflag", "Demagnetizationflag",
                             "Polarityflag", "Ratioflag", "ksbbflag"}) {
        store(flag, "flag", "1");
    }

    app::Form1& f = start();

    EXPECT_EQ(f.Text10.Text(), "一号变比试验");
    EXPECT_EQ(f.Text12.Text(), "LZZBJ9-10");
    EXPECT_EQ(f.Text13.Text(), "SN-001");
    EXPECT_EQ(f.Text30.Text(), "30.5");
    EXPECT_EQ(f.Label62.Caption(), "30.5°C");
    EXPECT_EQ(f.Combo13.Text(), "75");
    EXPECT_EQ(f.Combo6.Text(), "600");
    EXPECT_EQ(f.Combo7.Text(), "1");
    EXPECT_EQ(f.Combo8.Text(), "60Hz");
    EXPECT_EQ(f.Combo20[0].Text(), "2");
    EXPECT_EQ(f.Combo20[1].Text(), "3");
    EXPECT_EQ(f.Combo20[2].Text(), "14");
    EXPECT_EQ(f.Text39.Text(), "电压互感器");
    EXPECT_EQ(f.Text63.Text(), "P-77");
    EXPECT_EQ(f.Text64.Text(), "JDZ10-10");
    EXPECT_EQ(f.Text25.Text(), "10kV");
    EXPECT_EQ(f.Combo16.Text(), "100V");
    EXPECT_EQ(f.Combo19.Text(), "60Hz");
    EXPECT_EQ(f.pt_freq, 60.0f);
    // The record is checked apart from the boxes because it is written by their handlers. A
    // restore that set the texts without running the handlers would pass the checks above and fail
    // here.
    EXPECT_EQ(f.ct_params[app::ct::report_name], "一号变比试验");
    EXPECT_EQ(f.ct_params[app::ct::ct_model], "LZZBJ9-10");
    EXPECT_EQ(f.ct_params[app::ct::ct_serial], "SN-001");
    EXPECT_EQ(f.ct_params[app::ct::ct_temperature], "30.5");
    EXPECT_EQ(f.ct_params[app::ct::rated_ipn], "600");
    EXPECT_EQ(f.ct_params[app::ct::rated_isn], "1");
    EXPECT_EQ(f.ct_params[app::ct::rated_frequency], "60Hz");
    for (forms::CheckBox* box :
         {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check5, &f.Check13, &f.Check11}) {
        EXPECT_EQ(box->Value(), 1) << box->Name();
    }
    EXPECT_EQ(f.Check11.Caption(), "全清");
    // Stored back as they came.
    for (const auto& p : pairs) EXPECT_EQ(stored(p.section, p.key), p.value) << p.section;
}

// The fourth argument of store_pair is the flag text. A zero, a text that is no number ("abc") and
// a missing flag section all count as not set, so the stored value is not shown.
TEST_F(SettingsFormTest, FlagZeroOrMissingKeepsTheDefault) {
    store_pair("CTipn", "CTipn", "600", "0");
    store_pair("CTisn", "CTisn", "1", "0");
    store_pair("CTFrq", "Frq", "60Hz", "0");
    store_pair("CTname", "name", "old", "abc");
    store_pair("PTusn", "PTusn", "100V", "0");
    store("CTTmp", "Tmp", "40");  // value without a flag section

    app::Form1& f = start();

    EXPECT_EQ(f.Combo6.Text(), "300");
    EXPECT_EQ(f.Combo7.Text(), "5");
    EXPECT_EQ(f.Combo8.Text(), "50Hz");
    EXPECT_EQ(f.Text10.Text(), "");
    EXPECT_EQ(f.Combo16.Text(), "57.74V");
    EXPECT_EQ(f.Text30.Text(), "25");
    // The applied defaults of the rated currents are stored; the other pairs stay as they were.
    EXPECT_EQ(stored("CTipn", "CTipn"), "300");
    // A rated current whose flag is off loses its stored value: the start replaces 600 by 300 and
    // 1 by 5. The pairs checked below keep both their zero flag and their old value.
    EXPECT_EQ(stored("CTisn", "CTisn"), "5");
    EXPECT_EQ(stored("CTFrqflag", "flag"), "0");
    EXPECT_EQ(stored("CTFrq", "Frq"), "60Hz");
    EXPECT_EQ(stored("CTname", "name"), "old");
    EXPECT_EQ(stored("CTTmp", "Tmp"), "40");
}

// A set flag is enough to apply the pair. The missing value reads as empty text, and that replaces
// the default 300 in the box, in the record and in the file instead of being ignored.
TEST_F(SettingsFormTest, PrimaryCurrentFlagWithoutItsValueLeavesTheBoxEmpty) {
    store("CTipnflag", "flag", "1");

    app::Form1& f = start();

    EXPECT_EQ(f.Combo6.Text(), "");
    EXPECT_EQ(f.ct_params[app::ct::rated_ipn], "");
    EXPECT_EQ(stored("CTipn", "CTipn"), "");
}

// The slash alone is dropped and the letters after it stay, unlike the number boxes, where "6a00"
// ends at the first wrong character. The cleaned text then replaces the stored one, so the next
// start reads "ab".
TEST_F(SettingsFormTest, StoredNameWithAForbiddenCharacterIsCleanedAndStoredBack) {
    store_pair("CTname", "name", "a/b");
    store_pair("PTname", "name", "");

    app::Form1& f = start();

    EXPECT_EQ(f.Text10.Text(), "ab");
    EXPECT_EQ(f.ct_params[app::ct::report_name], "ab");
    EXPECT_EQ(stored("CTname", "name"), "ab");
    // Exactly one message: the cleaned name raises it and the empty PT name raises none. The
    // assertion stops the test before the next line could index an empty list.
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_EQ(rt.message_boxes()[0].title, "提示");
    // An empty stored name leaves the box empty and the pair as it was.
    EXPECT_EQ(f.Text39.Text(), "");
    EXPECT_EQ(stored("PTNameflag", "flag"), "1");
}

// The restore as start-up runs it, but with the class set beforehand and Combo7 showing a
// chosen entry (-1: none) when the restore begins.
class MeteringRestoreTest : public SettingsFormTest {
  protected:
    // The order matters. The filling sets the default class P, so the class under test goes into
    // the record afterwards, and the restore reads it from there. The folder is set last so that
    // the restore finds the file. The fixture's form member owns the window, so the returned
    // reference is valid only until form is reset or replaced.
    app::Form1& restore_with(const char* ct_class, int shown_isn_entry) {
        form = make_form();
        app::set_ct_params_defaults(form->ct_params);
        form->fill_entry_lists();
        if (shown_isn_entry >= 0) form->Combo7.set_ListIndex(shown_isn_entry);
        form->ct_params[app::ct::ct_class] = ct_class;
        app::app_path = ".\\";
        form->restore_settings();
        return *form;
    }
};

// The burden pair is chosen by the current that Combo7 shows at the lower-limit step, which comes
// before the stored current is applied. A stored current that selects an entry then loads the pair
// of that entry, so the result depends on both columns of the table.
TEST_F(MeteringRestoreTest, LowerLimitBurdenOfTheCurrentShownOrChosen) {
    store_pair("CTxxfh5A", "xxfh5A", "2.5");
    store_pair("CTxxfhcos5A", "xxfhcos5A", "0.8");
    store_pair("CTxxfh1A", "xxfh1A", "1");
    store_pair("CTxxfhcos1A", "xxfhcos1A", "1.0");
    const struct {
        int shown;  // Combo7 entry when the restore begins
        const char* stored_isn;
        const char* va;
        const char* pf;
    } cases[] = {
        // No entry yet: nothing at the lower-limit step; the chosen 1 A reloads its pair.
        {-1, "1", "1", "1.0"},
        // "5" shown and a stored current that selects nothing: the 5 A pair stays applied.
        {2, "2", "2.5", "0.8"},
        // "?" shown: no pair at all.
        {0, "2", "3.75", "1"},
    };
    // The four burden pairs stay in the file for all rounds; only the stored current is written
    // anew. Power factor "1" is the text left by the filling and "1.0" the stored one, so the text
    // tells the two apart although both convert to the same number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        store_pair("CTisn", "CTisn", c.stored_isn);
        app::Form1& f = restore_with("M", c.shown);
        EXPECT_TRUE(f.Combo14[0].Enabled());
        EXPECT_TRUE(f.Combo14[1].Enabled());
        EXPECT_TRUE(f.Label18[1].Enabled());
        EXPECT_EQ(f.Combo14[0].Text(), c.va);
        EXPECT_EQ(f.Combo14[1].Text(), c.pf);
        // Applied through the boxes' own handling: the lower limit in numbers follows.
        EXPECT_EQ(f.lower_burden_va, std::stof(c.va));
        EXPECT_EQ(f.lower_burden_pf, std::stof(c.pf));
        // The window goes before the folder is cleared, and both go before the next round, so that
        // each restore_with begins without a window or a folder from the round before.
        form.reset();
        app::app_path.clear();
    }
}

// Each kind of box matches in its own way. The current is compared as a number, so "5.0" finds
// "5", while "2" and "abc" find nothing and empty the box. The frequency is 50Hz only if the text
// reads as 50, otherwise 60Hz. The voltage "40" finds "40V", but "100v" with a small letter finds
// nothing and leaves the default 57.74V.
TEST_F(SettingsFormTest, StoredTextsThatMatchNoEntry) {
    const struct {
        const char* isn;
        const char* frq;
        const char* usn;
        const char* expect_isn;  // Combo7 text
        const char* expect_frq;
        const char* expect_usn;
    } cases[] = {{"2", "abc", "40", "", "60Hz", "40V"},
                 {"abc", "50", "100v", "", "50Hz", "57.74V"},
                 {"5.0", "50Hz", "57.74", "5", "50Hz", "57.74V"},
                 {"", "60", "220V", "", "60Hz", "220V"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isn);
        // A start stores the rated currents itself, so without removing the file a round would
        // begin with entries of the round before.
        std::filesystem::remove(ini_path());
        store_pair("CTisn", "CTisn", c.isn);
        store_pair("CTFrq", "Frq", c.frq);
        store_pair("PTusn", "PTusn", c.usn);
        app::Form1& f = start();
        EXPECT_EQ(f.Combo7.Text(), c.expect_isn);
        EXPECT_EQ(f.ct_params[app::ct::rated_isn], c.expect_isn);
        EXPECT_EQ(f.Combo8.Text(), c.expect_frq);
        EXPECT_EQ(f.Combo16.Text(), c.expect_usn);
        shut_down();
    }
}

// The stored text goes through the same limits as typed text. "6a00" ends at the letter and gives
// "6". "1234567.8" is cut to the six characters the box takes, "-12345" to five and "123" to two.
// "12.34567." would be cut to "12.345" with a single point, yet it gives an empty box because the
// points are counted in the whole text.
TEST_F(SettingsFormTest, DamagedStoredValuesAreCleanedByTheirBoxesAndStoredClean) {
    const struct {
        const char* ipn;
        const char* tmp;
        const char* wind;
        const char* shown_ipn;
        const char* shown_tmp;
        const char* shown_wind;
    } cases[] = {
        {"6a00", "--5", "1a", "6", "", "1"},
        // Longer than the boxes take: cut as one character at a time would cut them, and the
        // whole text's own checks still apply (two points empty the box).
        {"12.34567.", "25.5.1x", "123", "", "", "12"},
        {"1234567.8", "-12345", "?", "123456", "-1234", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ipn);
        std::filesystem::remove(ini_path());
        store_pair("CTipn", "CTipn", c.ipn);
        store_pair("CTTmp", "Tmp", c.tmp);
        store_pair("CTwind", "wind", c.wind);
        app::Form1& f = start();
        EXPECT_EQ(f.Combo6.Text(), c.shown_ipn);
        EXPECT_EQ(f.ct_params[app::ct::rated_ipn], c.shown_ipn);
        EXPECT_EQ(f.Text30.Text(), c.shown_tmp);
        EXPECT_EQ(f.ct_params[app::ct::ct_temperature], c.shown_tmp);
        EXPECT_EQ(f.Combo20[0].Text(), c.shown_wind);
        // The current and the temperature are stored from the change of their text, so the file
        // already holds the cleaned form after start-up, an empty one included.
        EXPECT_EQ(stored("CTipn", "CTipn"), c.shown_ipn);
        EXPECT_EQ(stored("CTTmp", "Tmp"), c.shown_tmp);
        EXPECT_EQ(stored("CTwind", "wind"), c.wind);  // stored only when the box is left
        shut_down();
    }
}

// The position of a new section in the file serves as a record of when its box was applied.
// CTTmpflag is stored before CTFrqflag, while [CTFrq] is expected before [CTTmp], so the order
// found cannot come from the flags written here.
TEST_F(SettingsFormTest, RestoreAppliesThePairsInItsOrder) {
    // Flags set but no value sections: the boxes whose text changes store their pair, and each
    // value section is created, at the end of the file, when its box is applied.
    for (const char* flag : {"CTwindflag", "CTTmpflag", "CTFrqflag", "CTRctTmpflag", "PTFrqflag",
                             "CTnameflag", "CTSNflag", "CTTypeflag", "PTnameflag", "PTSNflag",
                             "PTTypeflag", "PTupnflag", "PTusnflag"}) {
        store(flag, "flag", "1");
    }

    app::Form1& f = start();

    EXPECT_EQ(f.Combo8.Text(), "60Hz");  // an empty value does not read 50
    EXPECT_EQ(f.Combo19.Text(), "60Hz");
    EXPECT_EQ(f.Text30.Text(), "");
    EXPECT_EQ(f.Text25.Text(), "");
    const std::string bytes = folder.read_file("Autoflag.ini");
    std::vector<std::size_t> positions;
    // The closing bracket is part of the search text; without it "[CTipn" would also hit
    // "[CTipnflag]". The first four sections have no flag set above: the start creates them for
    // the default rated currents.
    for (const char* section : {"[CTipnflag]", "[CTipn]", "[CTisnflag]", "[CTisn]", "[CTFrq]",
                                "[CTTmp]", "[PTFrq]", "[PTupn]"}) {
        positions.push_back(bytes.find(section));
        // A missing section gives npos, the largest position, which at the end of the list would
        // still count as sorted. Presence therefore needs its own check.
        EXPECT_NE(positions.back(), std::string::npos) << section;
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << bytes;
}

TEST_F(SettingsFormTest, FlagsAreReadThroughTheBufferOfTheirStep) {
    // A flag text whose only non-zero digit is its last counts only when the read's buffer
    // takes it: 35 characters for the test items, 101 for the settings pairs.
    const auto late_one = [](std::size_t length) { return std::string(length - 1, '0') + "1"; };
    // The first row fills each buffer exactly, so the final 1 is read and the stored values are
    // shown. In the second row each text is one character longer: the read ends before the 1, sees
    // only zeros, and the defaults 300, 5 and 25 stay.
    const struct {
        std::size_t gate, primary, secondary, temperature;  // lengths of the flag texts
        int check1;
        const char* combo6;
        const char* combo7;
        const char* text30;
    } cases[] = {{35, 101, 101, 101, 1, "600", "1", "30"},
                 {36, 102, 102, 102, 0, "300", "5", "25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gate);
        std::filesystem::remove(ini_path());
        store("Autoflag", "flag", late_one(c.gate));
        // Rctflag is 1 in both rounds, so the change of Check1 from 1 to 0 comes from the length
        // of Autoflag alone.
        store("Rctflag", "flag", "1");
        store_pair("CTipn", "CTipn", "600", late_one(c.primary));
        store_pair("CTisn", "CTisn", "1", late_one(c.secondary));
        store_pair("CTTmp", "Tmp", "30", late_one(c.temperature));

        app::Form1& f = start();

        EXPECT_EQ(f.Check1.Value(), c.check1);
        EXPECT_EQ(f.Combo6.Text(), c.combo6);
        EXPECT_EQ(f.Combo7.Text(), c.combo7);
        EXPECT_EQ(f.Text30.Text(), c.text30);
        shut_down();
    }
}

// Section and key names match without regard to letter case, as usual for Windows settings files.
// Each name here differs in case from the spelling used in the other tests, in the flag section,
// the value section or the key.
TEST_F(SettingsFormTest, SectionAndKeyNamesInOtherLetterCase) {
    store("CTNAMEFLAG", "FLAG", "1");
    store("ctname", "NAME", "abc");
    store("ptnameflag", "flag", "1");
    store("PTNAME", "Name", "def");
    store("pttypeflag", "Flag", "1");
    store("PTTYPE", "TYPE", "JDZ");
    store("ctipnFLAG", "flag", "1");
    store("CTIPN", "ctipn", "800");

    app::Form1& f = start();

    EXPECT_EQ(f.Text10.Text(), "abc");
    EXPECT_EQ(f.Text39.Text(), "def");
    EXPECT_EQ(f.Text64.Text(), "JDZ");
    EXPECT_EQ(f.Combo6.Text(), "800");
    // Written back under the names as the file spells them, not as new sections.
    const std::string bytes = folder.read_file("Autoflag.ini");
    // This search does respect letter case, so it would find a section only if the store had added
    // one in the usual spelling beside "[ctname]" or "[PTTYPE]".
    EXPECT_EQ(bytes.find("[CTname]"), std::string::npos);
    EXPECT_EQ(bytes.find("[PTType]"), std::string::npos);
}

TEST_F(SettingsFormTest, LongGbkValueIsCutAtACharacterAndStoredBackWhole) {
    // "ab" and 60 Chinese characters: 122 bytes in GBK, cut to at most 101 bytes on reading.
    const std::string name = "ab" + repeat("变", 60);
    store_pair("CTname", "name", name);

    app::Form1& f = start();

    // Two letters and 49 characters of two bytes make 100 bytes. The 50th character would need
    // bytes 101 and 102, so it is dropped as a whole rather than cut in half, and the text is one
    // byte shorter than the limit.
    const std::string expected = "ab" + repeat("变", 49);
    EXPECT_EQ(f.Text10.Text(), expected);
    EXPECT_EQ(f.ct_params[app::ct::report_name], expected);
    // The shortened name replaces the long one in the file, so the characters cut on reading do
    // not come back at a later start.
    EXPECT_EQ(stored("CTname", "name"), expected);
}

TEST_F(SettingsFormTest, DamagedFileStartsWithDefaultsAndLosesNothingElse) {
    // The length is given because the junk contains a zero byte. Without it the string would end
    // there, with 3 bytes instead of 8.
    const std::string junk = std::string("\x01\xff\xfe\x00junk", 8);
    // The first header lacks its closing bracket, so there is no section CTipnflag and the 750
    // below counts as not flagged. The file ends in the middle of the word flag, so the PT
    // frequency has no flag either.
    const std::string bytes = "[CTipnflag\r\nflag=1\r\n" + junk + "\r\n[CTipn]\r\nCTipn=750\r\n" +
                              "[Deviceflag]\r\ndevice=ZEM-3\r\nsn=12345\r\n"
                              "[CTsnflag]\r\nflag=1\r\n[CTsn]\r\nsn=AB12\r\n"
                              "[PTFrqflag]\r\nfla";
    folder.write_file("Autoflag.ini", bytes);

    app::Form1& f = start();

    EXPECT_EQ(f.Combo6.Text(), "300");   // its flag section is damaged
    EXPECT_EQ(f.Text13.Text(), "AB12");  // intact pair
    EXPECT_EQ(f.Combo19.Text(), "50Hz");
    const std::string after = folder.read_file("Autoflag.ini");
    // The start writes into this same file, so the broken header, its flag line and the junk must
    // come through byte for byte. The device entries checked next, which no box here shows, must
    // survive as well.
    EXPECT_NE(after.find("[CTipnflag\r\nflag=1\r\n" + junk + "\r\n"), std::string::npos);
    EXPECT_EQ(stored("Deviceflag", "device"), "ZEM-3");
    EXPECT_EQ(stored("Deviceflag", "sn"), "12345");
    EXPECT_EQ(stored("CTsn", "sn"), "AB12");
    // A new pair can still be added although the file ends in the middle of a line.
    EXPECT_EQ(stored("CTisn", "CTisn"), "5");
}

// Both halves guard one rule: the filling runs the same handlers as the user's entries, and these
// store what they are given. If they could already write during the filling, the defaults would
// overwrite the stored values before the restore had read them.
TEST_F(SettingsFormTest, NothingIsWrittenBeforeTheProgramFolderIsKnown) {
    // A folder left from an earlier window does not open the file to this one's filling.
    app::app_path = ".\\";
    auto f = make_form();
    f->fill_entry_lists();
    // A changed text in an open window would be stored at once; here the window has not been told
    // its folder yet, so not even an empty file may appear.
    f->Text10.set_Text("abc");
    EXPECT_FALSE(ini_exists());
    f.reset();
    app::app_path.clear();

    // A start-up over a file with other values than the filling sets: the restore finds them.
    store_pair("CTFrq", "Frq", "60Hz");
    store_pair("PTFrq", "Frq", "60Hz");
    store_pair("PTusn", "PTusn", "110V");
    store_pair("CTRctTmp", "RctTmp", "20");
    store_pair("CTwind2", "wind2", "7");
    // If the filling had written to the file, the boxes would show its 50Hz, 57.74V and winding 2
    // instead of the stored 60Hz, 110V and 7, and the file would have lost those values too.
    app::Form1& started = start();
    EXPECT_EQ(started.Combo8.Text(), "60Hz");
    EXPECT_EQ(started.Combo19.Text(), "60Hz");
    EXPECT_EQ(started.Combo16.Text(), "110V");
    EXPECT_EQ(started.Combo13.Text(), "20");
    EXPECT_EQ(started.Combo20[2].Text(), "7");
    EXPECT_EQ(stored("CTFrq", "Frq"), "60Hz");
    EXPECT_EQ(stored("PTusn", "PTusn"), "110V");
    EXPECT_EQ(stored("CTwind2", "wind2"), "7");
}

}  // namespace
}  // namespace settings_test
