#pragma once
// A status bar with a 1-based collection of panels. Panels are added with a key (unique,
// error 35602 otherwise), a text and a style; a bad index or key is error 35600. Panel Left
// and Width follow the bar's width: panels sized by their contents take their text width,
// spring panels share what is left (at least their MinWidth), the others keep their Width.

#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class StatusBar;

class Panel {
  public:
    static constexpr int kText = 0, kTime = 5, kDate = 6;              // Style
    static constexpr int kNoAutoSize = 0, kSpring = 1, kContents = 2;  // AutoSize
    static constexpr int kNoBevel = 0, kInset = 1, kRaised = 2;        // Bevel

    Panel(StatusBar& bar, int index, std::string key);

    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    void set_Key(const std::string& key);
    const std::string& Text() const { return text_; }
    void set_Text(const std::string& t);
    const std::string& ToolTipText() const { return tool_tip_; }
    void set_ToolTipText(const std::string& t);
    int Style() const { return style_; }
    void set_Style(int s);  // 0..7, else 380
    int AutoSize() const { return auto_size_; }
    void set_AutoSize(int a);
    int Bevel() const { return bevel_; }
    void set_Bevel(int b);
    int Alignment() const { return alignment_; }  // 0 left, 1 centre, 2 right
    void set_Alignment(int a);
    double MinWidth() const { return min_width_; }
    void set_MinWidth(double w);
    // Position and width in the bar as laid out now (twips).
    double Left() const;
    double Width() const;
    void set_Width(double w);  // the width of a panel that is not sized automatically
    // The text the panel shows: its Text, or the time or date for those styles.
    std::string display_text() const;

  private:
    friend class StatusBar;
    void changed();
    // Stores a new value and tells the bar; nothing when it is the same.
    template <class T>
    void update(T& field, const T& value) {
        if (field == value) return;
        field = value;
        changed();
    }
    // As update, for a whole number of 0..high; error 380 outside.
    void update_choice(int& field, int value, int high);

    StatusBar& bar_;
    int index_;
    std::string key_;
    std::string text_;
    std::string tool_tip_;
    int style_ = kText;
    int auto_size_ = kNoAutoSize;
    int bevel_ = kInset;
    int alignment_ = 0;
    double width_ = 1440;
    double min_width_ = 1440;
};

class StatusBar : public Control {
  public:
    static constexpr const char* kTypeName = "StatusBar";
    StatusBar(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }
    bool IsContainer() const override { return true; }

    // --- the Panels collection ---
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // Adds before position `index` (1..Count+1, or -1 for the end).
    Panel& AddPanel(int index = -1, const std::string& key = "", const std::string& text = "",
                    int style = Panel::kText);
    Panel& Panels(int index) const;               // 1-based
    Panel& Panels(const std::string& key) const;  // by key
    void RemovePanel(int index);
    void ClearPanels();

    Event<Panel&> PanelClick;

    // The operator clicks panel `index` (1-based): PanelClick, then Click.
    bool user_click_panel(int index);

    LoadResult load_property(const LayoutProperty& p) override;

    // Computed geometry of panel i (0-based), twips.
    double panel_left(int i) const;
    double panel_width(int i) const;

  private:
    friend class Panel;
    void renumber();
    std::vector<double> layout() const;
    bool key_taken(const std::string& key, const Panel* except) const;
    void panels_changed() { notify(Prop::Panels); }

    std::vector<std::unique_ptr<Panel>> panels_;
};

}  // namespace forms
