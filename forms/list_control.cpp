#include "forms/list_control.h"

#include <algorithm>
#include <cctype>

#include "forms/errors.h"

namespace forms {

ListControl::ListControl(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {
    set_BackColor(kWindowBack);
}

void ListControl::AddItem(const std::string& item, int index) {
    if (index == -1) index = ListCount();
    if (index < 0 || index > ListCount()) vb::raise(err::kInvalidProcedureCall);
    items_.insert(items_.begin() + index, item);
    new_index_ = index;
    notify(Prop::List);
    if (list_index_ >= index) {
        ++list_index_;
        notify(Prop::ListIndex);
    }
}

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) vb::raise(err::kInvalidProcedureCall);
    items_.erase(items_.begin() + index);
    notify(Prop::List);
    if (list_index_ == index) {
        list_index_ = -1;
        notify(Prop::ListIndex);
        on_selection(true);
    } else if (list_index_ > index) {
        --list_index_;
        notify(Prop::ListIndex);
    }
}

void ListControl::Clear() {
    items_.clear();
    new_index_ = -1;
    notify(Prop::List);
    if (list_index_ != -1) {
        list_index_ = -1;
        notify(Prop::ListIndex);
    }
    on_cleared();
}

std::string ListControl::List(int i) const {
    if (i < 0 || i >= ListCount()) return {};
    return items_[static_cast<std::size_t>(i)];
}

void ListControl::set_List(int i, const std::string& item) {
    if (i < 0 || i >= ListCount()) vb::raise(err::kSubscriptOutOfRange);
    if (items_[static_cast<std::size_t>(i)] == item) return;
    items_[static_cast<std::size_t>(i)] = item;
    notify(Prop::List);
}

void ListControl::set_ListIndex(int i) {
    if (i < -1 || i >= ListCount()) vb::raise(err::kInvalidPropertyValue);
    if (i == list_index_) return;
    list_index_ = i;
    notify(Prop::ListIndex);
    on_selection(false);
    Click();
}

void ListControl::select_quietly(int i) {
    assign(list_index_, i, Prop::ListIndex);
}

int ListControl::find_item(const std::string& text) const {
    const auto same = [&](const std::string& item) {
        return item.size() == text.size() &&
               std::equal(item.begin(), item.end(), text.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == text) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (same(items_[i])) return static_cast<int>(i);
    }
    return -1;
}

bool ListControl::user_select(int i) {
    if (i < 0 || i >= ListCount()) return false;
    return as_operator([&] { set_ListIndex(i); });
}

LoadResult ListControl::load_property(const LayoutProperty& p) {
    std::string s;
    int i = 0;
    if (p.key == "List" && p.index == -1) {  // each line appends one or more items
        if (p.values.empty()) return LoadResult::BadValue;
        for (const LayoutToken& t : p.values) {
            if (!t.quoted) return LoadResult::BadValue;
        }
        for (const LayoutToken& t : p.values) items_.push_back(t.text);
        notify(Prop::List);
        return LoadResult::Applied;
    }
    if (p.key == "ListIndex" && p.index == -1) {
        if (!p.integer(i) || i < -1 || i >= ListCount()) return LoadResult::BadValue;
        select_quietly(i);
        on_selection(false);
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
