#pragma once
// A combo box. Style 0 (editable drop-down, the default) or 1 (simple): Text is free; writing
// it raises Change and selects the item it matches (or none) without Click. Style 2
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

    Event<> Change;

    // --- operator actions on the edit part (editable styles only) ---
    bool user_type(const std::string& characters);
    bool user_set_text(const std::string& text);

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    void on_selection(bool by_removal) override;
    void on_cleared() override;
    void on_key_char(int key_ascii) override;

  private:
    void edit_text(const std::string& t);

    int style_ = kDropDownCombo;
    std::string text_;
    bool locked_ = false;
};

}  // namespace forms
