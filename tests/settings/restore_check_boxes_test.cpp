// The test-item boxes of the start-up restore on a stand-in form that holds just those boxes.

#include "settings/restore_check_boxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "forms/check_box.h"
#include "forms/form.h"
#include "tests/support/temp_folder.h"

namespace {

using settings::SettingsFile;

// Every tick box of the restore; each click is logged as "<name>=<value>".
class TickBoxForm : public forms::Form {
  public:
    TickBoxForm() : Form("TickBoxForm") {
        for (forms::CheckBox* box : all()) {
            box->set_Caption("全选");
            box->Click = [this, box] {
                clicks.push_back(box->Name() + "=" + std::to_string(box->Value()));
                if (auto it = on_click.find(box->Name()); it != on_click.end()) it->second();
            };
        }
    }

    std::vector<forms::CheckBox*> all() {
        return {&Check1, &Check2, &Check3, &Check4, &Check5, &Check11, &Check13};
    }
    std::vector<std::string> ticked() {
        std::vector<std::string> names;
        for (forms::CheckBox* box : all()) {
            if (box->Value() == 1) names.push_back(box->Name());
        }
        return names;
    }

    forms::CheckBox Check1{*this, "Check1"};
    forms::CheckBox Check2{*this, "Check2"};
    forms::CheckBox Check3{*this, "Check3"};
    forms::CheckBox Check4{*this, "Check4"};
    forms::CheckBox Check5{*this, "Check5"};
    forms::CheckBox Check11{*this, "Check11"};
    forms::CheckBox Check13{*this, "Check13"};

    settings::TestItemBoxes test_items() {
        return {Check1, Check2, Check3, Check4, Check5, Check13, Check11};
    }

    std::vector<std::string> clicks;
    std::map<std::string, std::function<void()>> on_click;  // extra handling by box name
};

using Names = std::vector<std::string>;
using Flags = std::map<std::string, std::string>;

// One group's restore over a file holding `flags`: the clicks it makes in order and the
// caption its select-all box ends with.
struct GroupCase {
    const char* what;
    Flags flags;
    Names clicks;
    const char* select_all_caption;
};

class RestoreCheckBoxesTest : public ::testing::Test {
  protected:
    void store_flags(const Flags& flags) {
        for (const auto& [section, text] : flags) file.write_flag(section, text);
    }

    template <class Restore>
    void check_group(const std::vector<GroupCase>& cases, Restore restore,
                     forms::CheckBox TickBoxForm::*select_all) {
        for (const GroupCase& c : cases) {
            SCOPED_TRACE(c.what);
            std::filesystem::remove(file.path());
            store_flags(c.flags);
            TickBoxForm fresh;

            restore(fresh);

            EXPECT_EQ(fresh.clicks, c.clicks);
            EXPECT_EQ((fresh.*select_all).Caption(), c.select_all_caption);
        }
    }

    test_support::TempFolder folder;
    SettingsFile file{folder / "Autoflag.ini"};
    TickBoxForm form;
};

const Flags kAllItemFlags = {
    {"Rctflag", "1"},      {"Excitationflag", "1"}, {"Demagnetizationflag", "1"},
    {"Polarityflag", "1"}, {"Ratioflag", "1"},      {"ksbbflag", "1"}};

// `flags` with one more section set.
Flags with(Flags flags, const std::string& section, const std::string& text) {
    flags[section] = text;
    return flags;
}

// A flag text of `length` characters whose only non-zero digit is its last.
std::string late_one(std::size_t length) {
    return std::string(length - 1, '0') + "1";
}

TEST_F(RestoreCheckBoxesTest, TestItemsUnderTheirGate) {
    const std::vector<GroupCase> cases = {
        {"no gate", kAllItemFlags, {}, "全选"},
        {"gate 0", with(kAllItemFlags, "Autoflag", "0"), {}, "全选"},
        {"gate without a number", with(kAllItemFlags, "AUTOFLAG", "yes"), {}, "全选"},
        // The gate's text is read through the small buffer: its 36th character is cut off.
        {"gate's digit beyond the flag buffer",
         with(kAllItemFlags, "Autoflag", late_one(36)),
         {},
         "全选"},
        {"gate's digit at the end of the flag buffer",
         {{"Autoflag", late_one(35)}, {"Rctflag", "1"}},
         {"Check1=1"},
         "全选"},
        // Any number but 0 sets an item; the boxes are ticked in the order of their reads.
        {"some items",
         {{"Autoflag", "2"},
          {"ksbbflag", "1"},
          {"Ratioflag", "2"},
          {"Polarityflag", "-1"},
          {"Rctflag", "0"},
          {"Excitationflag", "x1"},
          {"Demagnetizationflag", ""}},
         {"Check2=1", "Check3=1", "Check13=1"},
         "全选"},
        {"all six",
         with(kAllItemFlags, "Autoflag", "1"),
         {"Check1=1", "Check5=1", "Check4=1", "Check2=1", "Check3=1", "Check13=1", "Check11=1"},
         "全清"},
    };
    check_group(
        cases,
        [&](TickBoxForm& f) {
            settings::restore_test_items(f.test_items(), file, settings::kFlagBuffer);
        },
        &TickBoxForm::Check11);
}

TEST_F(RestoreCheckBoxesTest, EachReadSeesWhatTheHandlingOfAnEarlierBoxStored) {
    // The file held the ratio item at 0; ticking the first box stores it as 1 (as a select-all
    // handling would), and the later read finds that.
    store_flags({{"Autoflag", "1"}, {"Rctflag", "1"}, {"Ratioflag", "0"}});
    form.on_click["Check1"] = [&] { file.write_flag("Ratioflag", "1"); };

    settings::restore_test_items(form.test_items(), file, settings::kFlagBuffer);

    EXPECT_EQ(form.ticked(), (Names{"Check1", "Check3"}));
}

}  // namespace
