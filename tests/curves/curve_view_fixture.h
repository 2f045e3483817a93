#pragma once
// The main window started on the virtual-clock runtime with an excitation curve in its curve
// members, for the curve views' suites.

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/program/program_harness.h"
#include "tests/support/program/sample_curve.h"

namespace curves_test {

class CurveViewTest : public test_support::ProgramHarness {
  protected:
    app::Form1& window() {
        if (!form) start();
        return *form;
    }

    // Points lowest first, stored the way the curve stream leaves them (highest first).
    void inject(const std::vector<double>& amps, const std::vector<double>& volts, double rct = 0,
                const std::string& rated_secondary = "5", const std::string& temperature = "75") {
        test_support::put_curve(window(), amps, volts, rct, rated_secondary, temperature);
    }

    // The hand-computed curve: with Rct = 0 and In = 5 A the 10 % curve's points at the
    // measured currents are M = 2 I, ZL = U / (9 I): (0.5, 80/9), (1, 60/9), (2, 40/9),
    // (4, 50/18), (8, 60/36).
    void inject_hand_curve() { inject(test_support::kSampleAmps, test_support::kSampleVolts); }

    // U = 50 V/A * I up to 2 A: every grid point is kept.
    void inject_line(const std::string& rated_secondary) {
        inject({0.0625, 0.125, 0.25, 0.5, 1, 2}, {3.125, 6.25, 12.5, 25, 50, 100}, 0.1,
               rated_secondary);
    }

    // The excitation plot as the CT evaluation leaves it (table_view 1 afterwards).
    void show_excitation_plot() {
        app::Form1& f = window();
        f.Command1.set_Enabled(true);
        f.curve_view.table_view = 0;
        f.Command1_Click();
    }

    // A click on an error-curve button showing its plot (`ten`: 10 %) or its table.
    void show_error_curve(bool ten, bool plot) {
        app::Form1& f = window();
        f.curve_view.table_view = plot ? 0 : 1;
        if (ten) {
            f.Command3_Click();
        } else {
            f.Command2_Click();
        }
    }

    // The texts printed on a picture, with their corners.
    struct Printed {
        double x, y;
        std::string text;
    };
    static std::vector<Printed> printed(const forms::PictureBox& p) {
        std::vector<Printed> out;
        for (const forms::Primitive& item : p.display_list()) {
            if (item.kind == forms::PrimitiveKind::Text)
                out.push_back({item.x1, item.y1, item.text});
        }
        return out;
    }
    // A label with this text whose top-left corner lies within `reach` units of (x, y): a
    // plot moves its labels just inside the picture and off each other.
    static bool printed_near(const forms::PictureBox& p, double x, double y, const std::string& t,
                             double reach = 60) {
        for (const Printed& e : printed(p)) {
            if (e.text == t && std::abs(e.x - x) <= reach && std::abs(e.y - y) <= reach)
                return true;
        }
        return false;
    }
};

}  // namespace curves_test
