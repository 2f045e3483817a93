#pragma once
// A list box: one selected item; Text is that item.

#include "forms/list_control.h"

namespace forms {

class ListBox : public ListControl {
  public:
    static constexpr const char* kTypeName = "ListBox";
    ListBox(Form& form, std::string name, int index = -1)
        : ListControl(form, std::move(name), index) {}
    const char* TypeName() const override { return kTypeName; }

    std::string Text() const { return List(ListIndex()); }
};

}  // namespace forms
