// The interpolation against an independent implementation of Akima's method (GSL), on random
// rising and falling curves. Akima's end slopes at an interval's left end must agree to 1e-9; the
// right-end slope is kept as a single by design, so it agrees to single precision and the
// value to 1e-9 plus the effect of that rounding.

#include <gsl/gsl_errno.h>
#include <gsl/gsl_interp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "eval/akima.h"

namespace {

struct GslAkima {
    explicit GslAkima(const std::vector<double>& x, const std::vector<double>& y)
        : x_(x),
          y_(y),
          interp_(gsl_interp_alloc(gsl_interp_akima, x.size()), gsl_interp_free),
          acc_(gsl_interp_accel_alloc(), gsl_interp_accel_free) {
        gsl_interp_init(interp_.get(), x_.data(), y_.data(), x_.size());
    }
    double value(double t) const {
        return gsl_interp_eval(interp_.get(), x_.data(), y_.data(), t, acc_.get());
    }
    double slope(double t) const {
        return gsl_interp_eval_deriv(interp_.get(), x_.data(), y_.data(), t, acc_.get());
    }

  private:
    std::vector<double> x_;
    std::vector<double> y_;
    std::unique_ptr<gsl_interp, decltype(&gsl_interp_free)> interp_;
    std::unique_ptr<gsl_interp_accel, decltype(&gsl_interp_accel_free)> acc_;
};

std::vector<double> random_increasing(std::mt19937& rng, int n, double lo_step, double hi_step) {
    std::uniform_real_distribution<double> step(lo_step, hi_step);
    std::vector<double> v{static_cast<float>(step(rng))};
    while (static_cast<int>(v.size()) < n) v.push_back(static_cast<float>(v.back() + step(rng)));
    return v;
}

TEST(AkimaReference, AgreesWithGslInsideRandomMonotoneCurves) {
    gsl_set_error_handler_off();
    std::mt19937 rng(5101);
    std::uniform_int_distribution<int> size(5, 35);
    int compared = 0;
    for (int curve = 0; curve < 60; ++curve) {
        const int n = size(rng);
        const std::vector<double> x = random_increasing(rng, n, 0.001, 2.0);
        std::vector<double> y = random_increasing(rng, n, 0.05, 50.0);
        if (curve % 2 == 1) {
            for (double& v : y) v = -v;  // falling curves as well
        }
        const GslAkima reference(x, y);
        std::uniform_real_distribution<double> arg(x.front(), x.back());
        for (int i = 0; i < 200; ++i) {
            const double t = arg(rng);
            eval::AkimaCoefficients s{};
            const double v = eval::akima_interpolate(x, y, n, t, s);

            // The interval that holds t (up to x(1) the first one).
            int k = 0;
            while (k < n - 2 && (k == 0 ? t > x[1] : t >= x[k + 1])) ++k;
            ASSERT_EQ(s[0], y[k]);
            const double h = x[k + 1] - x[k];
            const double u2 = (y[k + 1] - y[k]) / h;

            const double p_ref = reference.slope(x[k]);
            EXPECT_NEAR(s[1], p_ref, 1e-9 * std::fabs(p_ref)) << "curve " << curve;

            const double q = s[2] * h + 2 * s[3] * h * h + u2;
            const double q_ref = reference.slope(x[k + 1]);
            const double q_rounding = std::ldexp(std::fabs(q_ref), -24);
            EXPECT_NEAR(q, q_ref, q_rounding + 1e-9 * std::fabs(q_ref)) << "curve " << curve;

            const double v_ref = reference.value(t);
            EXPECT_NEAR(v, v_ref, 1e-9 * std::fabs(v_ref) + q_rounding * h * 4 / 27)
                << "curve " << curve << ", t = " << t;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 60 * 200);
}

}  // namespace
