#include "forms/combo_box.h"

#include "forms/errors.h"
#include "forms/form.h"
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

void ComboBox::edit_text(const std::string& t) {
    text_ = t;
    notify(Prop::Text);
    select_quietly(find_item(t));
    Change();
}

void ComboBox::on_selection(bool by_removal) {
    // Removing the selected item leaves the text of an editable box as it was.
    if (by_removal && editable()) return;
    const std::string item = List(ListIndex());
    assign(text_, item, Prop::Text);
}

void ComboBox::on_cleared() {
    assign(text_, std::string(), Prop::Text);
}

void ComboBox::on_key_char(int key_ascii) {
    if (!editable() || locked_) return;
    std::u32string all = utf8::decode(text_);
    if (key_ascii == 8) {
        if (all.empty()) return;
        all.pop_back();
    } else if (key_ascii >= 32 && key_ascii <= 0x10FFFF) {
        all.push_back(static_cast<char32_t>(key_ascii));
    } else {
        return;
    }
    edit_text(utf8::encode(all));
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

bool ComboBox::user_set_text(const std::string& text) {
    if (!editable() || locked_) return false;
    return as_operator([&] {
        if (text != text_) edit_text(text);
    });
}

LoadResult ComboBox::load_property(const LayoutProperty& p) {
    if (auto r = load_whole(p, "Style", style_, Prop::Style, 0, 2)) return *r;
    if (auto r = load_text(p, "Text", text_, Prop::Text)) return *r;
    if (auto r = load_flag(p, "Locked", locked_, Prop::Locked)) return *r;
    return ListControl::load_property(p);
}

}  // namespace forms
