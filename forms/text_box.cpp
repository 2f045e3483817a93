#include "forms/text_box.h"

#include <algorithm>
#include <climits>

#include "forms/errors.h"
#include "forms/form.h"
#include "forms/typed_key.h"
#include "forms/utf8.h"

namespace forms {

TextBox::TextBox(Form& form, std::string name, int index) : Control(form, std::move(name), index) {
    set_BackColor(kWindowBack);
}

void TextBox::set_Text(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    const bool caret_moved = sel_start_ != 0 || sel_length_ != 0;
    sel_start_ = 0;
    sel_length_ = 0;
    notify(Prop::Text);
    if (caret_moved) notify(Prop::SelStart);
    Change();
}

void TextBox::replace_text(std::u32string text, int caret) {
    text_ = utf8::encode(text);
    sel_start_ = caret;
    sel_length_ = 0;
    notify(Prop::Text);
    notify(Prop::SelStart);
    Change();
}

void TextBox::set_MaxLength(int n) {
    if (n < 0) vb::raise(err::kInvalidPropertyValue);
    assign(max_length_, n, Prop::MaxLength);
}

void TextBox::set_SelStart(int n) {
    if (n < 0) vb::raise(err::kInvalidPropertyValue);
    const int len = static_cast<int>(utf8::length(text_));
    n = std::min(n, len);
    const bool moved = n != sel_start_;
    sel_start_ = n;
    const int old_length = sel_length_;
    sel_length_ = 0;
    if (moved) notify(Prop::SelStart);
    if (old_length != 0) notify(Prop::SelLength);
}

void TextBox::set_SelLength(int n) {
    if (n < 0) vb::raise(err::kInvalidPropertyValue);
    const int len = static_cast<int>(utf8::length(text_));
    assign(sel_length_, std::min(n, len - sel_start_), Prop::SelLength);
}

std::string TextBox::SelText() const {
    return utf8::substr(text_, static_cast<std::size_t>(sel_start_),
                        static_cast<std::size_t>(sel_length_));
}

void TextBox::set_SelText(const std::string& t) {
    std::u32string all = utf8::decode(text_);
    const std::u32string insert = utf8::decode(t);
    const auto start = std::min(static_cast<std::size_t>(sel_start_), all.size());
    const auto count = std::min(static_cast<std::size_t>(sel_length_), all.size() - start);
    all.replace(start, count, insert);
    const int caret = static_cast<int>(start + insert.size());
    if (utf8::encode(all) == text_) {
        sel_start_ = caret;
        sel_length_ = 0;
        notify(Prop::SelStart);
        return;
    }
    replace_text(std::move(all), caret);
}

void TextBox::set_Alignment(int a) {
    if (a < 0 || a > 2) vb::raise(err::kInvalidPropertyValue);
    assign(alignment_, a, Prop::Alignment);
}

void TextBox::on_key_char(int key_ascii) {
    if (locked_) return;
    auto typed = type_key(utf8::decode(text_), sel_start_, sel_length_, key_ascii, max_length_);
    if (typed) replace_text(std::move(typed->text), typed->caret);
}

bool TextBox::user_type(const std::string& characters) {
    if (!takes_input()) return false;
    if (Parent().ActiveControl() != this && !user_focus()) return false;
    for (char32_t c : utf8::decode(characters)) {
        int key = static_cast<int>(c);
        if (!as_operator([&] { Parent().route_key_press(this, key); })) return false;
    }
    return true;
}

bool TextBox::user_set_text(const std::string& text, int caret) {
    if (locked_) return false;
    return as_operator([&] {
        std::u32string all = utf8::decode(text);
        if (max_length_ > 0 && all.size() > static_cast<std::size_t>(max_length_))
            all.resize(static_cast<std::size_t>(max_length_));
        if (utf8::encode(all) == text_) return;
        const int size = static_cast<int>(all.size());
        replace_text(std::move(all), caret < 0 || caret > size ? size : caret);
    });
}

bool TextBox::user_select(int start, int length) {
    return as_operator([&] {
        set_SelStart(std::max(start, 0));
        set_SelLength(std::max(length, 0));
    });
}

LoadResult TextBox::load_property(const LayoutProperty& p) {
    if (auto r = load_text(p, "Text", text_, Prop::Text)) return *r;
    if (auto r = load_whole(p, "MaxLength", max_length_, Prop::MaxLength, 0, INT_MAX)) return *r;
    if (auto r = load_flag(p, "Locked", locked_, Prop::Locked)) return *r;
    if (auto r = load_whole(p, "Alignment", alignment_, Prop::Alignment, 0, 2)) return *r;
    return Control::load_property(p);
}

}  // namespace forms
