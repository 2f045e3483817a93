#pragma once
// The evaluation click of eval_bench, shared by its headless and its on-screen figures.

namespace app {
class Form1;
}

namespace bench {

// The window as an excitation run on a TPY CT of 60044-6 leaves it: a 35-point curve and the
// class and standard chosen.
void prepare_evaluation(app::Form1& f);
// The operator's click on the evaluation button, the excitation plot to show (or the data
// table, with `table`).
void click_evaluation(app::Form1& f, bool table = false);

}  // namespace bench
