#pragma once
// Geometry checks of a window as the model lays it out (twips): each visible control inside
// its frame, picture or tab page, and no two visible controls of one container covering each
// other unless the window places them so on purpose.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "forms/form.h"
#include "forms/frame.h"
#include "forms/tab_strip.h"

namespace gui_test {

inline std::string name_of(const forms::Control& c) {
    return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

struct Area {
    double left, top, right, bottom;
};

inline Area area_of(const forms::Control& c) {
    return {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
}

inline bool overlap(const Area& a, const Area& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The container of a control: a frame, picture or tab strip, else the window itself.
inline const forms::Control& container_of(const forms::Form& form, const forms::Control& c) {
    if (c.Container() != nullptr) return *c.Container();
    return form;
}

// Visible controls with a size that lie in a visible container of the form. Line shapes (drawn
// across other controls as separators), timers and serial ports (never on screen) do not count.
inline std::vector<const forms::Control*> placed_controls(const forms::Form& form) {
    std::vector<const forms::Control*> all;
    for (const forms::Control* c : form.controls()) {
        const std::string type = c->TypeName();
        if (c == &form || !c->Visible()) continue;
        if (type == "Line" || type == "Timer" || type == "SerialControl") continue;
        if (c->Width() <= 0 || c->Height() <= 0) continue;  // timers, ports
        const forms::Control& parent = container_of(form, *c);
        if (&parent != &form && !parent.Visible()) continue;
        all.push_back(c);
    }
    return all;
}

// What lies outside its container, one line each, except the controls named in `by_design`.
// The form itself counts by its outer size.
inline std::vector<std::string> outside_their_containers(
    const forms::Form& form, const std::set<std::string>& by_design = {}) {
    std::vector<std::string> wrong;
    for (const forms::Control* c : placed_controls(form)) {
        if (by_design.contains(name_of(*c))) continue;
        const forms::Control& parent = container_of(form, *c);
        const Area a = area_of(*c);
        const bool frame = dynamic_cast<const forms::Frame*>(&parent) != nullptr;
        const bool tabs = dynamic_cast<const forms::TabStrip*>(&parent) != nullptr;
        const double min_top = frame ? 200 : tabs ? 400 : 0;  // below a caption or the tab row
        if (a.left < 0 || a.top < min_top || a.right > parent.Width() ||
            a.bottom > parent.Height()) {
            wrong.push_back(name_of(*c) + " outside " + name_of(parent));
        }
    }
    return wrong;
}

// Pairs of visible controls of one container (and page) that cover each other, except the
// pairs named in `by_design`.
inline std::vector<std::string> covering_each_other(
    const forms::Form& form, const std::set<std::pair<std::string, std::string>>& by_design = {}) {
    std::vector<std::string> wrong;
    const std::vector<const forms::Control*> all = placed_controls(form);
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const forms::Control& a = *all[i];
            const forms::Control& b = *all[j];
            if (&container_of(form, a) != &container_of(form, b) ||
                a.ContainerPage() != b.ContainerPage()) {
                continue;
            }
            if (by_design.contains({name_of(a), name_of(b)}) ||
                by_design.contains({name_of(b), name_of(a)})) {
                continue;
            }
            if (overlap(area_of(a), area_of(b))) {
                wrong.push_back(name_of(a) + " on " + name_of(b) + " in " +
                                name_of(container_of(form, a)));
            }
        }
    }
    return wrong;
}

}  // namespace gui_test
