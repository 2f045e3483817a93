// The pick lists and first values that start-up gives the nameplate entry boxes, looked at
// right after the block that fills them (before the settings restore overwrites some).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program/program_harness.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;
namespace {

using Items = std::vector<std::string>;

Items items_of(const forms::ComboBox& box) {
    Items items;
    for (int i = 0; i < box.ListCount(); ++i) items.push_back(box.List(i));
    return items;
}

TEST_F(StartupTest, EntryListsInListOrderWithTheirFirstValues) {
    auto f = make_form();
    f->fill_entry_lists();

    const Items winding = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                           "11", "12", "13", "14", "15", "16", "17", "18", "19"};
    struct Row {
        forms::ComboBox& box;
        Items items;
        int index;         // the selected item; -1 none
        std::string text;  // what the box shows
    };
    const Row rows[] = {
        {f->Combo16,
         {"57.74V", "33.33V", "100V", "36.67V", "63.51V", "110V", "38.33V", "66.40V", "115V", "40V",
          "69.284V", "120V", "73.33V", "127.02V", "220V"},
         0,
         "57.74V"},
        {f->Combo17, {"A-N", "B-N", "C-N"}, 0, "A-N"},
        {f->Combo18, {"a-n", "b-n", "c-n", "da-dn"}, 0, "a-n"},
        {f->Combo3, {"?", "5P", "10P"}, 1, "5P"},
        {f->Combo8, {"50Hz", "60Hz"}, 0, "50Hz"},
        {f->Combo19, {"50Hz", "60Hz"}, 0, "50Hz"},
        // Combo4, Combo1 and Combo5: the defaults that the class "P" selects.
        {f->Combo4, {"?", "0.8", "0.9", "1.0"}, 1, "0.8"},
        {f->Combo7, {"?", "1", "5"}, -1, ""},
        {f->Combo2, {"120", "150", "200", "300"}, 0, "120"},
        {f->Combo15, {"C-O", "C-O-C-O"}, 0, "C-O"},
        {f->Combo1, {"?", "2.5", "5", "10", "15", "20", "25", "30", "40", "50"}, 2, "5"},
        {f->Combo14[0], {"1", "2.5", "3.75"}, -1, "3.75"},
        // "1" is not one of its items.
        {f->Combo14[1], {"0.8", "1.0"}, -1, "1"},
        {f->Combo11, {"20", "40", "60", "80", "100", "120"}, -1, "20"},
        {f->Combo12,
         {"3", "5", "7.5", "10", "12.5", "15", "17.5", "20", "25", "30", "40", "50"},
         -1,
         "3"},
        {f->Combo5, {"?", "10", "15", "20", "30", "40", "50"}, 3, "20"},
        {f->Combo6,
         {"?", "300", "400", "600", "750", "800", "1000", "1250", "1500", "2000", "2500", "3000",
          "4000", "5000", "8000"},
         -1,
         ""},
        {f->Combo13,
         {"-50", "-40", "-30", "-20", "-10", "0", "10", "20", "30", "40", "50", "60", "70", "80",
          "90", "100"},
         -1,
         "0"},
        {f->Combo20[0], winding, 0, "1"},
        {f->Combo20[1], winding, 0, "1"},
        {f->Combo20[2], winding, 1, "2"},
        {f->Combo10, {"?", "P", "M", "PR", "PX"}, 1, "P"},
        {f->Combo9, {"60044-1", "60044-6", "61869-2"}, 0, "60044-1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box.Name() +
                     (row.box.Index() >= 0 ? std::to_string(row.box.Index()) : ""));
        EXPECT_EQ(items_of(row.box), row.items);
        EXPECT_EQ(row.box.ListIndex(), row.index);
        EXPECT_EQ(row.box.Text(), row.text);
    }

    // The duty-cycle times: written, then disabled.
    const std::pair<forms::TextBox*, const char*> times[] = {{&f->Text19, "40"},
                                                             {&f->Text60, "40"},
                                                             {&f->Text58, "100"},
                                                             {&f->Text59, "100"},
                                                             {&f->Text61, "300"}};
    for (const auto& [box, text] : times) {
        EXPECT_EQ(box->Text(), text) << box->Name();
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
}

}  // namespace
}  // namespace app_test
