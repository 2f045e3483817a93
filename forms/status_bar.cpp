#include "forms/status_bar.h"

#include <algorithm>

#include "forms/errors.h"
#include "forms/text_metrics.h"
#include "platform/date_text.h"
#include "platform/runtime.h"

namespace forms {

namespace {
constexpr double kPanelPadding = 120;  // twips around the text of a panel sized by contents
}

// ---- Panel ----

Panel::Panel(StatusBar& bar, int index, std::string key)
    : bar_(bar), index_(index), key_(std::move(key)) {}

void Panel::changed() {
    bar_.panels_changed();
}

void Panel::set_Key(const std::string& key) {
    if (key == key_) return;
    if (!key.empty() && bar_.key_taken(key, this)) vb::raise(err::kKeyNotUnique);
    key_ = key;
    changed();
}

void Panel::update_choice(int& field, int value, int high) {
    if (value < 0 || value > high) vb::raise(err::kInvalidPropertyValue);
    update(field, value);
}

void Panel::set_Text(const std::string& t) {
    update(text_, t);
}

void Panel::set_ToolTipText(const std::string& t) {
    update(tool_tip_, t);
}

void Panel::set_Style(int s) {
    update_choice(style_, s, 7);
}

void Panel::set_AutoSize(int a) {
    update_choice(auto_size_, a, 2);
}

void Panel::set_Bevel(int b) {
    update_choice(bevel_, b, 2);
}

void Panel::set_Alignment(int a) {
    update_choice(alignment_, a, 2);
}

void Panel::set_MinWidth(double w) {
    if (w < 0) vb::raise(err::kInvalidPropertyValue);
    update(min_width_, w);
}

void Panel::set_Width(double w) {
    if (w < 0) vb::raise(err::kInvalidPropertyValue);
    if (w == width_) return;
    width_ = w;
    if (min_width_ > w) min_width_ = w;
    changed();
}

double Panel::Left() const {
    return bar_.panel_left(index_ - 1);
}
double Panel::Width() const {
    return bar_.panel_width(index_ - 1);
}

std::string Panel::display_text() const {
    if (style_ != kTime && style_ != kDate) return text_;
    if (!platform::has_runtime()) return {};
    const platform::LocalDateTime now = platform::runtime().local_now();
    return style_ == kTime ? platform::short_time_text(now) : platform::short_date_text(now);
}

// ---- StatusBar ----

StatusBar::StatusBar(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {
    AddPanel();
}

bool StatusBar::key_taken(const std::string& key, const Panel* except) const {
    return std::any_of(panels_.begin(), panels_.end(), [&](const std::unique_ptr<Panel>& p) {
        return p.get() != except && p->key_ == key;
    });
}

void StatusBar::renumber() {
    for (std::size_t i = 0; i < panels_.size(); ++i) panels_[i]->index_ = static_cast<int>(i) + 1;
}

Panel& StatusBar::AddPanel(int index, const std::string& key, const std::string& text, int style) {
    if (index == -1) index = PanelCount() + 1;
    if (index < 1 || index > PanelCount() + 1) vb::raise(err::kIndexOutOfBounds);
    if (!key.empty() && key_taken(key, nullptr)) vb::raise(err::kKeyNotUnique);
    if (style < 0 || style > 7) vb::raise(err::kInvalidPropertyValue);
    auto panel = std::make_unique<Panel>(*this, index, key);
    panel->text_ = text;
    panel->style_ = style;
    Panel& ref = *panel;
    panels_.insert(panels_.begin() + (index - 1), std::move(panel));
    renumber();
    panels_changed();
    return ref;
}

Panel& StatusBar::Panels(int index) const {
    if (index < 1 || index > PanelCount()) vb::raise(err::kIndexOutOfBounds);
    return *panels_[static_cast<std::size_t>(index - 1)];
}

Panel& StatusBar::Panels(const std::string& key) const {
    for (const auto& p : panels_) {
        if (!key.empty() && p->key_ == key) return *p;
    }
    vb::raise(err::kIndexOutOfBounds);
}

void StatusBar::RemovePanel(int index) {
    if (index < 1 || index > PanelCount()) vb::raise(err::kIndexOutOfBounds);
    panels_.erase(panels_.begin() + (index - 1));
    renumber();
    panels_changed();
}

void StatusBar::ClearPanels() {
    if (panels_.empty()) return;
    panels_.clear();
    panels_changed();
}

std::vector<double> StatusBar::layout() const {
    std::vector<double> widths(panels_.size(), 0);
    double used = 0;
    int springs = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const Panel& p = *panels_[i];
        if (p.auto_size_ == Panel::kSpring) {
            ++springs;
            continue;
        }
        if (p.auto_size_ == Panel::kContents) {
            std::string sample = p.text_;
            if (p.style_ == Panel::kTime) sample = "00:00";
            if (p.style_ == Panel::kDate) sample = "0000/00/00";
            widths[i] = std::max(p.min_width_, text_width_twips(sample, Font()) + kPanelPadding);
        } else {
            widths[i] = p.width_;
        }
        used += widths[i];
    }
    if (springs > 0) {
        const double share = std::max(0.0, Width() - used) / springs;
        for (std::size_t i = 0; i < panels_.size(); ++i) {
            if (panels_[i]->auto_size_ == Panel::kSpring)
                widths[i] = std::max(panels_[i]->min_width_, share);
        }
    }
    return widths;
}

double StatusBar::panel_left(int i) const {
    const std::vector<double> widths = layout();
    double left = 0;
    for (int k = 0; k < i && k < static_cast<int>(widths.size()); ++k)
        left += widths[static_cast<std::size_t>(k)];
    return left;
}

double StatusBar::panel_width(int i) const {
    const std::vector<double> widths = layout();
    if (i < 0 || i >= static_cast<int>(widths.size())) return 0;
    return widths[static_cast<std::size_t>(i)];
}

bool StatusBar::user_click_panel(int index) {
    if (index < 1 || index > PanelCount()) return false;
    return as_operator([&] {
        PanelClick(Panels(index));
        Click();
    });
}

LoadResult StatusBar::load_property(const LayoutProperty& p) {
    // Panels = n; PanelKey(i), PanelText(i), PanelToolTipText(i) = "..."; PanelStyle(i),
    // PanelAutoSize(i), PanelBevel(i), PanelAlignment(i) = n; PanelWidth(i), PanelMinWidth(i)
    // = twips. i is 1-based.
    int n = 0;
    double d = 0;
    std::string s;
    if (p.key == "Panels" && p.index == -1) {
        if (!p.integer(n) || n < 0 || n > 100) return LoadResult::BadValue;
        panels_.clear();
        for (int i = 1; i <= n; ++i) panels_.push_back(std::make_unique<Panel>(*this, i, ""));
        panels_changed();
        return LoadResult::Applied;
    }
    if (p.key.rfind("Panel", 0) != 0 || p.key == "Panel") return Control::load_property(p);
    if (p.index < 1 || p.index > PanelCount()) return LoadResult::BadValue;
    Panel& panel = *panels_[static_cast<std::size_t>(p.index - 1)];
    const std::string what = p.key.substr(5);
    if (what == "Key" || what == "Text" || what == "ToolTipText") {
        if (!p.text(s)) return LoadResult::BadValue;
        if (what == "Key") {
            if (!s.empty() && key_taken(s, &panel)) return LoadResult::BadValue;
            panel.key_ = s;
        } else {
            (what == "Text" ? panel.text_ : panel.tool_tip_) = s;
        }
    } else if (what == "Style" || what == "AutoSize" || what == "Bevel" || what == "Alignment") {
        const int high = what == "Style" ? 7 : 2;
        if (!p.integer(n) || n < 0 || n > high) return LoadResult::BadValue;
        (what == "Style"      ? panel.style_
         : what == "AutoSize" ? panel.auto_size_
         : what == "Bevel"    ? panel.bevel_
                              : panel.alignment_) = n;
    } else if (what == "Width" || what == "MinWidth") {
        if (!p.number(d) || d < 0) return LoadResult::BadValue;
        (what == "Width" ? panel.width_ : panel.min_width_) = d;
    } else {
        return LoadResult::Unknown;
    }
    panels_changed();
    return LoadResult::Applied;
}

}  // namespace forms
