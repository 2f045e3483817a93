#include "forms/tab_order.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "forms/control.h"
#include "forms/form.h"

namespace forms {

namespace {

// A control's own name and index: the last word between two controls at the same place.
bool named_before(const Control* a, const Control* b) {
    if (a->Name() != b->Name()) return a->Name() < b->Name();
    return a->Index() < b->Index();
}

// Rows from the top, left to right: a control lies in the row of the one that opened it when
// its top is less than half the lower height of the two below that one's top.
std::vector<Control*> rows_as_read(std::vector<Control*> siblings) {
    std::sort(siblings.begin(), siblings.end(), [](const Control* a, const Control* b) {
        if (a->Top() != b->Top()) return a->Top() < b->Top();
        if (a->Left() != b->Left()) return a->Left() < b->Left();
        return named_before(a, b);
    });
    std::vector<std::pair<int, Control*>> rowed;
    rowed.reserve(siblings.size());
    int row = -1;
    const Control* opener = nullptr;
    for (Control* c : siblings) {
        const double tolerance =
            opener != nullptr ? std::min(opener->Height(), c->Height()) / 2 : 0;
        if (opener == nullptr || c->Top() - opener->Top() > tolerance) {
            ++row;
            opener = c;
        }
        rowed.emplace_back(row, c);
    }
    std::stable_sort(rowed.begin(), rowed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second->Left() < b.second->Left();
    });
    for (std::size_t i = 0; i < rowed.size(); ++i) siblings[i] = rowed[i].second;
    return siblings;
}

// Whether `c`, read after `container`, lies beside it on its left: a control of its own (not a
// container, which is a block of its own) whose top lies above the container's bottom.
bool beside_on_the_left(const Control* c, const Control* container) {
    return !c->IsContainer() && c->Top() < container->Top() + container->Height() &&
           c->Left() + c->Width() <= container->Left();
}

// The controls of one container or page in the screen's order: rows from the top, left to right.
// A container that reaches down beside the controls of later rows on its left waits for them:
// it is walked, whole, right after the last of them, so that a frame at the side of a column
// of boxes does not cut the walk down the boxes' rows.
void sort_as_read(std::vector<Control*>& siblings) {
    const std::vector<Control*> read = rows_as_read(siblings);
    // Each control's place: after the control it waits for (or its own place), then in reading
    // order among those after the same control.
    struct Place {
        std::size_t after;
        bool waits;
        std::size_t read_at;
    };
    std::vector<std::pair<Place, Control*>> placed;
    placed.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        Place place{i, false, i};
        if (read[i]->IsContainer()) {
            for (std::size_t j = i + 1; j < read.size(); ++j) {
                if (beside_on_the_left(read[j], read[i])) place = {j, true, i};
            }
        }
        placed.emplace_back(place, read[i]);
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        const Place& x = a.first;
        const Place& y = b.first;
        if (x.after != y.after) return x.after < y.after;
        if (x.waits != y.waits) return !x.waits;
        return x.read_at < y.read_at;
    });
    for (std::size_t i = 0; i < placed.size(); ++i) siblings[i] = placed[i].second;
}

class Walk {
  public:
    explicit Walk(const Form& form) {
        for (Control* c : form.controls()) {
            if (c == &form) continue;
            Control* container = c->Container() == &form ? nullptr : c->Container();
            held_[{container, container != nullptr ? c->ContainerPage() : -1}].push_back(c);
        }
        for (auto& [place, siblings] : held_) sort_as_read(siblings);
        walk_inside(nullptr);
    }
    std::vector<Control*> order;

  private:
    void walk_inside(const Control* container) {
        // Pages in their order (a container without pages holds its controls at page -1).
        for (auto it = held_.lower_bound({container, -1});
             it != held_.end() && it->first.first == container; ++it) {
            for (Control* c : it->second) {
                order.push_back(c);
                if (c->IsContainer()) walk_inside(c);
            }
        }
    }

    std::map<std::pair<const Control*, int>, std::vector<Control*>> held_;
};

}  // namespace

std::vector<Control*> tab_order(const Form& form) {
    std::vector<Control*> order = Walk(form).order;
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->TabIndex() < b->TabIndex();
    });
    return order;
}

}  // namespace forms
