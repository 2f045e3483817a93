#pragma once
// Choosing an item of a drop-down list from a test as the operator would: a drop-down list
// shows only its items, so an item it lacks is added first.

#include <string>

#include "forms/combo_box.h"

namespace test_support {

inline void choose_in_list(forms::ComboBox& box, const std::string& item) {
    for (int i = 0; i < box.ListCount(); ++i) {
        if (box.List(i) == item) {
            box.set_ListIndex(i);
            return;
        }
    }
    box.AddItem(item);
    box.set_ListIndex(box.ListCount() - 1);
}

}  // namespace test_support
