#include "forms/combo_box.h"

#include <algorithm>

#include "forms/errors.h"
#include "forms/form.h"
#include "forms/typed_key.h"
#include "forms/utf8.h"

namespace forms {

ComboBox::ComboBox(Form& form, std::string name, int index)
    : ListControl(form, std::move(name), index) {}

void ComboBox::set_Style(int s) {
    if (s < 0 || s > 2) vb::raise(err::kInvalidPropertyValue);
    assign(style_, s, Prop::Style);
}

void ComboBox::set_Text(const std::string& t) {
    if (!editable()) {
        const int match = find_item(t);
        if (match < 0) vb::raise(err::kTextReadOnly);
        set_ListIndex(match);
        return;
    }
    if (t == text_) return;
    edit_text(t);
}

void ComboBox::edit_text(const std::string& t, int caret) {
    text_ = t;
    sel_start_ = caret;
    sel_length_ = 0;
    notify(Prop::Text);
    notify(Prop::SelStart);
    select_quietly(find_item(t));
    Change();
}

void ComboBox::set_SelStart(int n) {
    if (n < 0) vb::raise(err::kInvalidPropertyValue);
    const int moved_to = std::min(n, static_cast<int>(utf8::length(text_)));
    const bool had_selection = sel_length_ != 0;
    sel_length_ = 0;
    if (moved_to != sel_start_ || had_selection) {
        sel_start_ = moved_to;
        notify(Prop::SelStart);
    }
}

void ComboBox::set_SelLength(int n) {
    if (n < 0) vb::raise(err::kInvalidPropertyValue);
    const int length = std::min(n, static_cast<int>(utf8::length(text_)) - sel_start_);
    if (length == sel_length_) return;
    sel_length_ = length;
    notify(Prop::SelStart);
}

void ComboBox::on_selection(bool by_removal) {
    // Removing the selected item leaves the text of an editable box as it was.
    if (by_removal && editable()) return;
    const std::string item = List(ListIndex());
    if (assign(text_, item, Prop::Text)) sel_start_ = sel_length_ = 0;
}

void ComboBox::on_cleared() {
    if (assign(text_, std::string(), Prop::Text)) sel_start_ = sel_length_ = 0;
}

void ComboBox::on_key_char(int key_ascii) {
    if (!editable() || locked_) return;
    auto typed = type_key(utf8::decode(text_), sel_start_, sel_length_, key_ascii);
    if (typed) edit_text(utf8::encode(typed->text), typed->caret);
}

bool ComboBox::user_type(const std::string& characters) {
    if (!editable() || !takes_input()) return false;
    if (Parent().ActiveControl() != this && !user_focus()) return false;
    for (char32_t c : utf8::decode(characters)) {
        int key = static_cast<int>(c);
        if (!as_operator([&] { Parent().route_key_press(this, key); })) return false;
    }
    return true;
}

bool ComboBox::user_set_text(const std::string& text, int caret) {
    if (!editable() || locked_) return false;
    return as_operator([&] {
        if (text == text_) return;
        const int size = static_cast<int>(utf8::length(text));
        edit_text(text, caret < 0 || caret > size ? size : caret);
    });
}

bool ComboBox::user_select_text(int start, int length) {
    if (!editable()) return false;
    return as_operator([&] {
        set_SelStart(std::max(start, 0));
        set_SelLength(std::max(length, 0));
    });
}

LoadResult ComboBox::load_property(const LayoutProperty& p) {
    if (auto r = load_whole(p, "Style", style_, Prop::Style, 0, 2)) return *r;
    if (auto r = load_text(p, "Text", text_, Prop::Text)) return *r;
    if (auto r = load_flag(p, "Locked", locked_, Prop::Locked)) return *r;
    return ListControl::load_property(p);
}

}  // namespace forms
