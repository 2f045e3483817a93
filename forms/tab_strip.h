#pragma once
// A tab strip whose pages hold controls (a control's container is the strip plus a page
// number). A Tab write that changes the page raises Click with the previous page. Controls on
// other pages than the shown one are not on screen and take no input.

#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class TabStrip : public Control {
  public:
    static constexpr const char* kTypeName = "TabStrip";
    TabStrip(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }
    bool IsContainer() const override { return true; }
    bool page_shown(int page) const override { return page < 0 || page == tab_; }

    int Tabs() const { return static_cast<int>(pages_.size()); }
    void set_Tabs(int n);  // at least 1, else error 380; the shown page stays within
    int Tab() const { return tab_; }
    void set_Tab(int i);  // 0..Tabs-1, else error 380; raises Click(previous) on a change
    // Per page; an index outside 0..Tabs-1 is error 381.
    std::string TabCaption(int i) const;
    void set_TabCaption(int i, const std::string& c);
    bool TabEnabled(int i) const;
    void set_TabEnabled(int i, bool v);
    bool TabVisible(int i) const;
    void set_TabVisible(int i, bool v);
    // The caption of the shown page.
    std::string Caption() const { return TabCaption(tab_); }
    void set_Caption(const std::string& c) { set_TabCaption(tab_, c); }

    Event<int> Click;  // PreviousTab

    // The operator picks a page: refused for a disabled or hidden page.
    bool user_select_tab(int i);

    LoadResult load_property(const LayoutProperty& p) override;

  private:
    struct Page {
        std::string caption;
        bool enabled = true;
        bool visible = true;
    };
    const Page& page(int i) const;
    Page& page(int i);

    std::vector<Page> pages_;
    int tab_ = 0;
};

}  // namespace forms
