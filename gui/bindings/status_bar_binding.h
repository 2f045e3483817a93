#pragma once
// A status bar: panels painted where the model lays them out, raised or inset, with their
// text, time or date. Controls moved into the bar (the wiring-picture box) lie on top. A panel is
// repainted only when what it shows changed (its text, the time or date it shows, its box or
// look): the clock looks each second whether the time or date shown changed, and repaints that
// panel alone when it did.

#include <QRect>
#include <QTimer>
#include <string>
#include <vector>

#include "forms/status_bar.h"
#include "gui/control_binding.h"

namespace gui {

class StatusBarBinding : public ControlBinding {
  public:
    StatusBarBinding(FormView& view, forms::StatusBar& bar, QWidget* parent);
    bool click_on_release() const override { return true; }
    bool takes_focus() const override { return false; }
    void operator_click(QPoint pos) override;

    // The 1-based panel under x (widget pixels), 0 for none.
    int panel_at(int x) const;

  protected:
    // Docked at the bottom of the window, as the original bar aligns itself (the layout's Top
    // counts from a client area a title bar smaller than ours).
    void show_geometry() override;
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override { return {forms::Prop::Panels}; }

  private:
    // What a panel shows, as far as its pixels go.
    struct PanelLook {
        QRect box;
        std::string text;
        int bevel = 0;
        int alignment = 0;
        bool operator==(const PanelLook&) const = default;
    };
    std::vector<PanelLook> panel_looks() const;
    // Asks for the repaint of the panels whose look changed since the last call.
    void repaint_changed_panels();

    forms::StatusBar& bar_;
    QTimer* clock_;  // looks for a new time or date shown
    std::vector<PanelLook> shown_;
};

}  // namespace gui
