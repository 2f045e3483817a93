// Form1: the test items of the automatic CT test. Winding resistance, demagnetisation and
// excitation are measured in one run and go together; the ratio item needs that run; polarity
// (unless measured fast, on its own) needs the ratio item; the fast ratio stands alone. Each
// change is stored as the item's flag in "Autoflag.ini", and the select-all box follows.

#include "app/form1.h"
#include "settings/restore_check_boxes.h"

namespace app {

namespace {

namespace flags = settings::flags;

constexpr const char* kSelectAllCaption = "全选";
constexpr const char* kPolarityCaption = "极性";
constexpr const char* kFastPolarityCaption = "快速极性";
// The instrument model that has no fast ratio: its select-all leaves that item out.
constexpr std::int16_t kModelWithoutFastRatio = 6;

void set_all(std::initializer_list<forms::CheckBox*> boxes, int value) {
    for (forms::CheckBox* box : boxes) box->set_Value(value);
}

const char* flag_text(bool ticked) {
    return ticked ? "1" : "0";
}

}  // namespace

void Form1::store_item_flags(std::initializer_list<std::string_view> flag_sections,
                             std::string_view value) const {
    for (std::string_view section : flag_sections) store_flag(section, value);
}

void Form1::excitation_run_item_click(forms::CheckBox& own, forms::CheckBox& other1,
                                      forms::CheckBox& other2, std::int16_t& pending) {
    const bool ticked = own.Value() == 1;
    set_all({&other1, &other2}, ticked ? 1 : 0);
    store_flag(flags::test_items, "1");
    store_item_flags({flags::rct, flags::excitation, flags::demagnetization}, flag_text(ticked));
    if (!ticked) {
        if (fast_polarity == 0) {
            Check2.set_Value(0);
            store_flag(flags::polarity, "0");
        }
        pending = 0;
        if (Check3.Value() == 1) Check3.set_Value(0);
    }
    follow_select_all();
}

void Form1::Check1_Click() {
    excitation_run_item_click(Check1, Check4, Check5, auto_rct);
}

void Form1::Check4_Click() {
    excitation_run_item_click(Check4, Check1, Check5, auto_demag);
}

void Form1::Check5_Click() {
    excitation_run_item_click(Check5, Check1, Check4, auto_excitation);
}

void Form1::Check3_Click() {
    const bool ticked = Check3.Value() == 1;
    set_all({&Check1, &Check4, &Check5}, ticked ? 1 : 0);
    store_flag(flags::test_items, "1");
    store_item_flags({flags::rct, flags::excitation, flags::demagnetization, flags::ratio},
                     flag_text(ticked));
    if (!ticked) {
        if (fast_polarity == 0) {
            Check2.set_Value(0);
            store_flag(flags::polarity, "0");
        }
        auto_ratio = 0;
    }
    follow_select_all();
}

void Form1::Check2_Click() {
    const bool ticked = Check2.Value() == 1;
    store_flag(flags::test_items, "1");
    store_flag(flags::polarity, flag_text(ticked));
    if (fast_polarity == 0) {
        set_all({&Check3, &Check1, &Check4, &Check5}, ticked ? 1 : 0);
        store_item_flags({flags::rct, flags::excitation, flags::demagnetization, flags::ratio},
                         flag_text(ticked));
    }
    if (!ticked) auto_polarity = 0;
    follow_select_all();
}

void Form1::Check13_Click() {
    const bool ticked = Check13.Value() == 1;
    fast_ratio_pending = ticked ? 1 : 0;
    if (!ticked) {
        for (forms::CheckBox* box :
             {&Check1, &Check2, &CheckBox1, &Check3, &Check4, &Check5, &Check11}) {
            box->set_Enabled(true);
        }
    }
    store_flag(flags::test_items, "1");
    store_flag(flags::fast_ratio, flag_text(ticked));
    follow_select_all();
}

void Form1::follow_select_all() {
    const bool with_fast_ratio = yjbm != kModelWithoutFastRatio;
    int ticked = 0;
    int items = 0;
    for (forms::CheckBox* box : {&Check1, &Check2, &Check3, &Check4, &Check5, &Check13}) {
        if (box == &Check13 && !with_fast_ratio) continue;
        ++items;
        ticked += box->Value() == 1 ? 1 : 0;
    }
    if (ticked == items) {
        Check11.set_Value(1);
        Check11.set_Caption(settings::kClearAllCaption);
    } else if (ticked == 0) {
        auto_rct = auto_polarity = auto_ratio = auto_demag = auto_excitation = 0;
        fast_ratio_pending = 0;
        Check11.set_Value(0);
        Check11.set_Caption(kSelectAllCaption);
    }
}

void Form1::Check11_Click() {
    const bool with_fast_ratio = yjbm != kModelWithoutFastRatio;
    auto select_all = [&](int value) {
        set_all({&Check1, &Check2, &Check3, &Check4, &Check5}, value);
        if (with_fast_ratio) Check13.set_Value(value);
        store_flag(flags::test_items, "1");
        store_item_flags(
            {flags::rct, flags::excitation, flags::demagnetization, flags::ratio, flags::polarity},
            flag_text(value == 1));
        if (with_fast_ratio) store_flag(flags::fast_ratio, flag_text(value == 1));
    };
    if (Check11.Value() == 1) {
        select_all(1);
        Check11.set_Caption(settings::kClearAllCaption);
    }
    if (Check11.Value() == 0) {
        select_all(0);
        auto_rct = auto_polarity = auto_ratio = auto_demag = auto_excitation = 0;
        fast_ratio_pending = 0;
        Check11.set_Caption(kSelectAllCaption);
    }
}

void Form1::CheckBox1_Click() {
    if (CheckBox1.Value() == 1) {
        fast_polarity = 1;
        Check2.set_Caption(kFastPolarityCaption);
        return;
    }
    fast_polarity = 0;
    Check2.set_Caption(kPolarityCaption);
    if (Check2.Value() == 1) Check2_Click();
}

}  // namespace app
