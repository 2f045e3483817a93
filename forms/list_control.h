#pragma once
// The item list shared by combo boxes and list boxes. AddItem, RemoveItem and Clear raise
// nothing; a ListIndex write that changes the selection raises Click.

#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class ListControl : public Control {
  public:
    ListControl(Form& form, std::string name, int index);

    // Appends, or inserts before `index` (0..ListCount); otherwise error 5.
    void AddItem(const std::string& item, int index = -1);
    void RemoveItem(int index);  // 0..ListCount-1, otherwise error 5
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    // Item i; an index outside the list reads as the empty text.
    std::string List(int i) const;
    void set_List(int i, const std::string& item);  // outside the list: error 381
    const std::vector<std::string>& items() const { return items_; }
    int NewIndex() const { return new_index_; }

    int ListIndex() const { return list_index_; }
    // -1..ListCount-1, otherwise error 380. A change raises Click.
    void set_ListIndex(int i);

    // Exact match ignoring ASCII case, -1 when none.
    int find_item(const std::string& text) const;

    // The operator picks item i (Click when the selection changes).
    bool user_select(int i);

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    // The selection changed (before Click): combo boxes take the item into their text.
    virtual void on_selection(bool by_removal) { (void)by_removal; }
    // The list was cleared.
    virtual void on_cleared() {}
    // Selection without an event (text matching in combo boxes).
    void select_quietly(int i);

  private:
    std::vector<std::string> items_;
    int list_index_ = -1;
    int new_index_ = -1;
};

}  // namespace forms
