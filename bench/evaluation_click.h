#pragma once
// The evaluation click of eval_bench, shared by its headless and its on-screen figures.

namespace app {
class Form1;
}

namespace bench {

// The window as an excitation run on a TPY CT of 60044-6 leaves it: a 35-point curve and the
// class and standard chosen.
void prepare_evaluation(app::Form1& f);
// The window as the end of the excitation run leaves it: the curve ready, the evaluation
// button enabled and the plot to show first.
void ready_for_evaluation(app::Form1& f);
// The evaluation button's handler, run from inside the process on the window made ready
// again each time: the excitation plot drawn every time.
void click_evaluation(app::Form1& f);

}  // namespace bench
