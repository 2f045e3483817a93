#pragma once
// The order in which the Tab key walks a form's controls.
//
// By TabIndex where the form gives one. Among controls of equal TabIndex (a layout that gives
// none leaves them all at 0) the order is the screen's: a container's controls are walked
// together, right after the container itself; a tab strip's pages one after the other, from
// page 0; the controls of one container (or page) row by row from the top, left to right within
// a row. Controls whose tops differ by less than half the height of the lower one count as one
// row (a list box set a little higher than the box beside it). A container that reaches down
// beside controls of later rows on its left (a frame at the side of a column of boxes) is walked
// whole right after the last of them, so that it does not cut the walk down their rows; beside
// other containers it keeps its place in its row. The order depends on nothing but the form's
// properties, so it is the same at every start.

#include <vector>

namespace forms {

class Control;
class Form;

// Every control of `form` (the form itself not included), in Tab order.
std::vector<Control*> tab_order(const Form& form);

}  // namespace forms
