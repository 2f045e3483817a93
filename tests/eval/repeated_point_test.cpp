// A measured point repeated (the source clipping at the top, a reading taken twice lower down)
// against the same curve without the repeat, through every computation that reads the curve:
// the interpolation cannot read two points at one abscissa, so each reads the curve with the
// repeat left out and finds what it finds on the curve without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>

#include "eval/accuracy_limit.h"
#include "eval/ct_parameters.h"
#include "eval/error_curve.h"
#include "eval/knee_point.h"
#include "eval/kssc.h"
#include "model_ct.h"

namespace {

using eval_test::ModelCt;
using eval_test::ModelCurve;

// The five columns of a curve, highest point first.
std::array<std::array<float, ModelCurve::kPoints>*, 5> columns(ModelCurve& c) {
    return {&c.urms, &c.irms, &c.ipeak, &c.remanence, &c.inductance};
}

// The curve with point k left out (the points below move up one place).
ModelCurve without(ModelCurve c, std::size_t k) {
    for (auto* column : columns(c)) {
        std::copy(column->begin() + static_cast<std::ptrdiff_t>(k) + 1, column->end(),
                  column->begin() + static_cast<std::ptrdiff_t>(k));
        column->back() = 0;
    }
    --c.uin;
    return c;
}

// The curve with point k replaced by a copy of its lower neighbour: the same points as
// without(c, k), the one below k measured twice.
ModelCurve repeated(ModelCurve c, std::size_t k) {
    for (auto* column : columns(c)) (*column)[k] = (*column)[k + 1];
    return c;
}

struct Results {
    eval::KneePoint knee;
    eval::CtParameters parameters;
    eval::ErrorCurve curve10, curve5;
    std::optional<eval::LimitingEmf> alf_emf, fs_emf;
    std::optional<eval::Kssc> kssc;
};

Results evaluated(const ModelCurve& c) {
    Results r;
    r.knee = eval::uig(c.view(), "61869-2");
    eval::CtParameterInput in;
    in.curve = c.view();
    in.exc_remanence = c.remanence;
    in.uin_single = static_cast<float>(c.uin);
    in.rct75 = 2.0;
    in.rated_va = "10";
    in.rated_isn = "1";
    in.rated_pf = "0.8";
    r.parameters = eval::ct_parameters(in);
    eval::ErrorCurveInput curve{c.irms, c.urms, c.uin, 2.0, 75, 1};
    r.curve10 = eval::error_curve(eval::ErrorLimit::ten_percent, curve);
    r.curve5 = eval::error_curve(eval::ErrorLimit::five_percent, curve);
    // A loop of 10 ohm: the EMF of 20 and 10 times its current (ALF of 5P, FS of class M).
    r.alf_emf = eval::alfujs2(10, c.urms, c.irms, static_cast<float>(c.uin), 5);
    r.fs_emf = eval::alfujs2(10, c.urms, c.irms, static_cast<float>(c.uin), 10);
    r.kssc =
        eval::ksscjs({c.ipeak, c.inductance, static_cast<float>(c.uin), 1, 2, 10, 0.8F, 50, 10});
    return r;
}

void expect_same(const eval::ErrorCurve& found, const eval::ErrorCurve& clean) {
    ASSERT_GT(clean.last, 0);
    ASSERT_EQ(found.last, clean.last);
    for (int i = 0; i <= clean.last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(found.entries[at].m, clean.entries[at].m) << i;
        EXPECT_EQ(found.entries[at].zl, clean.entries[at].zl) << i;
    }
}

void expect_same(const std::optional<eval::LimitingEmf>& found,
                 const std::optional<eval::LimitingEmf>& clean) {
    ASSERT_TRUE(clean.has_value());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->range, clean->range);
    EXPECT_EQ(found->emf, clean->emf);
}

TEST(RepeatedPoint, NoCurveComputationIsLostToOneRepeatedPoint) {
    const ModelCurve model = ModelCt{400, 40, 30, 0.05, 50}.curve();
    const struct {
        const char* where;
        std::size_t point;  // highest first
    } repeats[] = {{"top", 0}, {"middle", 17}, {"bottom", 33}};
    for (const auto& r : repeats) {
        SCOPED_TRACE(r.where);
        const Results clean = evaluated(without(model, r.point));
        const Results found = evaluated(repeated(model, r.point));
        ASSERT_TRUE(clean.knee.exists());
        EXPECT_EQ(found.knee.ug, clean.knee.ug);
        EXPECT_EQ(found.knee.ig, clean.knee.ig);
        for (const auto& [name, value, reference] :
             {std::tuple{"Lu", found.parameters.lu, clean.parameters.lu},
              std::tuple{"Ts", found.parameters.ts, clean.parameters.ts},
              std::tuple{"Ls", found.parameters.ls, clean.parameters.ls}}) {
            ASSERT_TRUE(reference.has_value()) << name;
            ASSERT_TRUE(value.has_value()) << name;
            EXPECT_EQ(*value, *reference) << name;
        }
        expect_same(found.curve10, clean.curve10);
        expect_same(found.curve5, clean.curve5);
        expect_same(found.alf_emf, clean.alf_emf);
        expect_same(found.fs_emf, clean.fs_emf);
        ASSERT_TRUE(clean.kssc.has_value());
        ASSERT_TRUE(found.kssc.has_value());
        EXPECT_EQ(found.kssc->value, clean.kssc->value);
    }
}

}  // namespace
