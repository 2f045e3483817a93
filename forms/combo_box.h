#pragma once
// A combo box. Style 0 (editable drop-down, the default) or 1 (simple): Text is free; writing
// it raises Change and selects the item it matches (or none) without Click. Its edit part has a
// caret and a selection (SelStart, SelLength) that typing follows as in a text box; a text
// written by the program puts the caret at the start. Style 2
// (drop-down list): Text must be an item (else error 383) and writing it selects that item,
// raising Click. A ListIndex write raises Click (never Change) and sets Text to the item.

#include "forms/list_control.h"

namespace forms {

class ComboBox : public ListControl {
  public:
    static constexpr const char* kTypeName = "ComboBox";
    static constexpr int kDropDownCombo = 0;
    static constexpr int kSimpleCombo = 1;
    static constexpr int kDropDownList = 2;

    ComboBox(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }

    int Style() const { return style_; }
    void set_Style(int s);  // 0..2, else error 380
    const std::string& Text() const { return text_; }
    void set_Text(const std::string& t);
    bool Locked() const { return locked_; }
    void set_Locked(bool v) { assign(locked_, v, Prop::Locked); }
    bool editable() const { return style_ != kDropDownList; }
    int SelStart() const { return sel_start_; }
    void set_SelStart(int n);  // beyond the end: the end; negative: error 380
    int SelLength() const { return sel_length_; }
    void set_SelLength(int n);  // clipped to the text; negative: error 380

    Event<> Change;

    // --- operator actions on the edit part (editable styles only) ---
    bool user_type(const std::string& characters);
    // The front end's editor holds a new whole text; the caret goes to `caret` (-1: the end).
    bool user_set_text(const std::string& text, int caret = -1);
    bool user_select_text(int start, int length);

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    void on_selection(bool by_removal) override;
    void on_cleared() override;
    void on_key_char(int key_ascii) override;

  private:
    void edit_text(const std::string& t, int caret = 0);

    int style_ = kDropDownCombo;
    std::string text_;
    int sel_start_ = 0;
    int sel_length_ = 0;
    bool locked_ = false;
};

}  // namespace forms
