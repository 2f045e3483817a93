#pragma once
// Akima's local cubic interpolation of a measured curve, as every curve computation of the
// program reads its tables: 64-bit arithmetic throughout except the slope at the right end of
// the chosen interval, which is rounded to a 32-bit float before the coefficients are formed.

#include <array>
#include <span>
#include <vector>

namespace eval {

// Coefficients of the cubic of the chosen interval k, for d = t - x(k):
// [0] y(k), [1] slope at x(k), [2] quadratic, [3] cubic coefficient, [4] the value at t.
using AkimaCoefficients = std::array<double, 5>;

// Value at t of the curve through the first n points of x (ascending) and y. s is overwritten
// in full. n < 1 gives 0, n = 1 the constant y(0), n = 2 the straight line through both points;
// from three points on, the cubic of the interval that holds t (the end intervals also serve
// beyond the ends). Arithmetic faults are run-time errors, as in every numeric routine here:
// two equal abscissae that the interval uses raise 11 (6 when the ordinates are equal too), a
// result that is not a finite number raises 6, and n beyond the arrays raises 9.
double akima_interpolate(std::span<const double> x, std::span<const double> y, int n, double t,
                         AkimaCoefficients& s);
double akima_interpolate(std::span<const float> x, std::span<const float> y, int n, double t,
                         AkimaCoefficients& s);

// The same interpolation for many arguments over one table: each interval's cubic is built the
// first time an argument falls into it and kept, and the interval of an argument is sought from
// the previous one when the abscissae do not fall, so every value equals what
// akima_interpolate returns for the same table and argument. The arrays must outlive the table.
class AkimaTable {
  public:
    AkimaTable(std::span<const double> x, std::span<const double> y, int n);

    // Raises the run-time errors of akima_interpolate.
    double operator()(double t);

  private:
    struct Cubic {
        double y0, p, c2, c3;
        bool ready = false;
    };

    std::span<const double> x_;
    std::span<const double> y_;
    int n_;
    bool never_falling_ = false;  // x(0) <= x(1) <= ... <= x(n - 1)
    int last_interval_ = 0;
    std::vector<Cubic> cubics_;
};

}  // namespace eval
