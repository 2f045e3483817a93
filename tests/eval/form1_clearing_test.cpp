// "清除现有试验数据" on a window that shows an evaluated excitation curve: the picture is emptied
// with the data (no curve, knee mark or cursor line left), the mouse over the empty picture draws
// no cursor, and the next run's curve is drawn as before.

#include <gtest/gtest.h>

#include <string>

#include "form1_evaluation_fixture.h"

namespace {

using eval_test::EvaluationFormTest;
using eval_test::ModelCt;

TEST_F(EvaluationFormTest, ClearingEmptiesTheCurvePictureAndItsCursor) {
    inject(ModelCt{400, 40, 30, 0.05, 50}.curve());
    choose_class("P");
    evaluate_after_run();
    app::Form1& f = window();
    ASSERT_EQ(f.curve_view.plot_type, 1);
    const std::size_t drawn = f.Picture1.display_list().size();
    ASSERT_GT(drawn, 100u);

    f.Command6_Click();
    EXPECT_TRUE(f.Picture1.display_list().empty());
    // The operator clicks into the picture (the cursor would follow the mouse) and moves over it.
    const double middle = (f.curve_view.cursor_x_min + f.curve_view.cursor_x_max) / 2;
    f.Picture1_MouseUp(1, 0, middle, 300);
    for (double x : {middle - 40, middle, middle + 40}) f.Picture1_MouseMove(0, 0, x, 300);
    EXPECT_TRUE(f.Picture1.display_list().empty());
    EXPECT_EQ(f.Text8.Text(), " ");
    EXPECT_EQ(f.Text9.Text(), " ");

    // The next run's curve.
    inject(ModelCt{400, 40, 30, 0.05, 50}.curve());
    evaluate_after_run();
    EXPECT_EQ(f.curve_view.plot_type, 1);
    EXPECT_EQ(f.Picture1.display_list().size(), drawn);
}

}  // namespace
