#pragma once
// An entry box. Writing Text raises Change (also from inside Change: a filter that rewrites
// its own text re-enters, and the last write wins). MaxLength and Locked bind the operator's
// typing only; the program may set any text. Lengths and positions count characters.

#include "forms/control.h"

namespace forms {

class TextBox : public Control {
  public:
    static constexpr const char* kTypeName = "TextBox";
    TextBox(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }

    const std::string& Text() const { return text_; }
    // Raises Change when the text differs; the caret goes to the start.
    void set_Text(const std::string& t);
    int MaxLength() const { return max_length_; }  // 0: no limit
    void set_MaxLength(int n);
    int SelStart() const { return sel_start_; }
    void set_SelStart(int n);  // beyond the end: the end; negative: error 380
    int SelLength() const { return sel_length_; }
    void set_SelLength(int n);  // clipped to the text; negative: error 380
    std::string SelText() const;
    void set_SelText(const std::string& t);  // replaces the selection; raises Change
    bool Locked() const { return locked_; }
    void set_Locked(bool v) { assign(locked_, v, Prop::Locked); }
    int Alignment() const { return alignment_; }
    void set_Alignment(int a);

    Event<> Change;

    // --- operator actions ---
    // Types the characters one by one as key presses (KeyPress of the form with KeyPreview,
    // then of the box); focuses the box first. "\b" is backspace.
    bool user_type(const std::string& characters);
    // The front end's editor holds a new whole text (paste, deletion, input method): refused
    // when Locked, cut to MaxLength characters, raises Change when it differs. The caret goes
    // to `caret` (where the editor has it), or to the end for -1.
    bool user_set_text(const std::string& text, int caret = -1);
    bool user_select(int start, int length);

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    void on_key_char(int key_ascii) override;

  private:
    void replace_text(std::u32string text, int caret);

    std::string text_;
    int max_length_ = 0;
    int sel_start_ = 0;
    int sel_length_ = 0;
    bool locked_ = false;
    int alignment_ = 0;
};

}  // namespace forms
