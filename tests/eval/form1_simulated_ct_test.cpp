// Curves of the simulator's CT model for each family, evaluated end to end as after an
// excitation run: knee, parameters of the family, marks, verdict, and the plot drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form1_evaluation_fixture.h"

namespace {

using eval_test::EvaluationFormTest;
using eval_test::ModelCt;

struct Nameplate {
    const char *cls, *standard, *accuracy, *limit, *burden, *pf, *isn;
    const char *rated_ts, *rated_ktd, *rated_kssc, *tp, *t_al1, *cycle;
};

struct Case {
    const char* name;
    ModelCt core;
    double rct;
    Nameplate plate;
    std::vector<const char*> filled;  // result boxes that must hold a value
    std::vector<int> judged;          // marks that must be "√"
    int verdict;
};

forms::TextBox& box(app::Form1& f, const std::string& name) {
    for (forms::TextBox* b :
         {&f.Text1, &f.Text2, &f.Text3, &f.Text4, &f.Text5, &f.Text6, &f.Text7, &f.Text15,
          &f.Text16, &f.Text18, &f.Text22, &f.Text24, &f.Text56, &f.Text65, &f.Text67}) {
        if (b->Name() == name) return *b;
    }
    throw std::runtime_error("no box " + name);
}

TEST_F(EvaluationFormTest, SimulatedCtsOfEachFamilyEndToEnd) {
    const Case cases[] = {
        {"P 5P20",
         {400, 40, 30, 0.05, 50},
         3.2,
         {"P", "60044-1", "5P", "20", "10", "0.8", "1", "", "", "", "", "", ""},
         {"Text1", "Text2", "Text16", "Text24", "Text6", "Text18", "Text4", "Text5", "Text67",
          "Text3"},
         {0, 1},
         1},
        {"PR 5P20 with Ts",
         {400, 40, 30, 0.05, 50},
         3.2,
         {"PR", "61869-2", "5P", "20", "10", "0.8", "1", "3500", "", "", "", "", ""},
         {"Text67", "Text3", "Text4", "Text18"},
         {0, 1, 2, 3},
         1},
        {"PX",
         {300, 30, 30, 0.05, 50},
         2.0,
         {"PX", "61869-2", "5P", "20", "5", "0.8", "1", "", "", "", "", "", ""},
         {"Text1", "Text6", "Text18", "Text4", "Text5"},
         {},
         0},
        {"TPY C-O",
         {3500, 80, 30, 0.05, 50},
         5.0,
         {"TPY", "60044-6", "", "", "10", "1.0", "1", "5300", "18", "10", "60", "40", "C-O"},
         {"Text1", "Text6", "Text18", "Text4", "Text5", "Text7", "Text65", "Text22", "Text56"},
         {2, 3, 8, 9},
         1},
        {"M 0.5 FS",
         {40, 5, 30, 0.05, 50},
         0.4,
         {"M", "60044-1", "0.5", "15", "10", "0.8", "5", "", "", "", "", "", ""},
         {"Text1", "Text15", "Text16"},
         {4},
         1},
    };
    for (const Case& k : cases) {
        form.reset();
        inject(k.core.curve(), k.rct);
        app::Form1& f = window();
        f.yjbm = 3;
        f.ct_params[app::ct::ct_temperature] = "75";
        set_standard(k.plate.standard);
        choose_class(k.plate.cls);
        if (*k.plate.accuracy) choose(f.Combo3, k.plate.accuracy);
        f.Combo5.set_Text(k.plate.limit);
        f.Combo1.set_Text(k.plate.burden);
        f.Combo4.set_Text(k.plate.pf);
        choose(f.Combo7, k.plate.isn);
        f.ct_params[app::ct::rated_va] = k.plate.burden;
        f.ct_params[app::ct::rated_pf] = k.plate.pf;
        f.ct_params[app::ct::rated_isn] = k.plate.isn;
        f.ct_params[app::ct::rated_kssc] = k.plate.rated_kssc;
        f.Text69.set_Text(k.plate.rated_ts);
        f.Text68.set_Text(k.plate.rated_ktd);
        f.Combo12.set_Text(k.plate.rated_kssc);
        f.Combo11.set_Text(k.plate.tp);
        f.Text19.set_Text(k.plate.t_al1);
        if (*k.plate.cycle) choose(f.Combo15, k.plate.cycle);
        f.ct_results.excitation_verdict = 0;
        f.ct_results.ratio_verdict = 0;

        evaluate_after_run();

        EXPECT_NE(f.Text1.Text(), "无拐点") << k.name;
        for (const char* name : k.filled) {
            const std::string text = box(f, name).Text();
            EXPECT_TRUE(!text.empty() && text != " ") << k.name << ": " << name << " empty";
        }
        for (const int m : k.judged) EXPECT_EQ(mark(m), "√") << k.name << ": mark " << m;
        EXPECT_EQ(f.ct_results.excitation_verdict, k.verdict) << k.name;
        EXPECT_EQ(mark(11), k.verdict == 1 ? "通过" : (k.verdict == 2 ? "失败" : "")) << k.name;
        // The plot: grid, curve through every point, cursor, knee marker.
        const auto& list = f.Picture1.display_list();
        const auto lines = [&](vb::Color c) {
            return std::count_if(list.begin(), list.end(), [&](const forms::Primitive& p) {
                return p.kind == forms::PrimitiveKind::Line && p.color == c;
            });
        };
        EXPECT_EQ(lines(vb::RGB(23, 0, 232)), 34) << k.name;
        EXPECT_EQ(lines(vb::RGB(255, 46, 46)), 4) << k.name;
        EXPECT_EQ(lines(vb::RGB(255, 92, 92)), 1) << k.name;
    }
}

}  // namespace
