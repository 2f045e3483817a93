/*
 * Turns plain integers into the chart enums and gives access to a chart's series and their names.
 * Each converter holds a list of the values it accepts and passes it to one shared lookup, which
 * ends in fail for a number not on the list. Series are reached by a number from 1, while the
 * vector behind them counts from 0.
 */
#include "sheets/chart.h"

#include <string>

#include "sheets/error.h"

namespace sheets {
namespace {

// N is deduced from the array, so a new enumerator is accepted only once it is also added to its
// converter's list. fail does not return, hence no return after the loop.
template <typename Enum, size_t N>
Enum checked(int value, const Enum (&known)[N], const char* what) {
    for (Enum e : known) {
        if (static_cast<int>(e) == value) return e;
    }
    fail(std::string("unknown ") + what + ": " + std::to_string(value));
}

}  // namespace

ChartType chart_type_from(int value) {
    static constexpr ChartType known[] = {
        ChartType::XYScatter, ChartType::XYScatterSmooth, ChartType::XYScatterSmoothNoMarkers,
        ChartType::XYScatterLines, ChartType::XYScatterLinesNoMarkers};
    return checked(value, known, "chart type");
}

LineWeight line_weight_from(int value) {
    static constexpr LineWeight known[] = {LineWeight::Hairline, LineWeight::Thin,
                                           LineWeight::Medium, LineWeight::Thick};
    return checked(value, known, "line weight");
}

LineStyle line_style_from(int value) {
    static constexpr LineStyle known[] = {LineStyle::Continuous, LineStyle::Dash,
                                          LineStyle::DashDot, LineStyle::Dot, LineStyle::Automatic};
    return checked(value, known, "line style");
}

MarkerStyle marker_style_from(int value) {
    static constexpr MarkerStyle known[] = {
        MarkerStyle::Automatic, MarkerStyle::None,     MarkerStyle::Square,
        MarkerStyle::Diamond,   MarkerStyle::Triangle, MarkerStyle::X,
        MarkerStyle::Star,      MarkerStyle::Circle,   MarkerStyle::Plus};
    return checked(value, known, "marker style");
}

// The reference points into the vector, so a further new_series can invalidate it; fetch the
// series again with series_at after adding one.
Series& Chart::new_series() {
    return series.emplace_back();
}

Series& Chart::series_at(int n) {
    if (n < 1 || n > static_cast<int>(series.size())) {
        fail("the chart has no series " + std::to_string(n));
    }
    return series[static_cast<size_t>(n - 1)];
}

// The cast only reuses the range check of the other overload, which changes nothing; the caller
// gets a const reference again.
const Series& Chart::series_at(int n) const {
    return const_cast<Chart*>(this)->series_at(n);
}

std::string series_name_text(std::string_view name) {
    // The least length of 3 keeps the opening and closing quote two different characters; =""
    // gives an empty text.
    if (name.size() >= 3 && name[0] == '=' && name[1] == '"' && name.back() == '"') {
        std::string text;
        std::string_view inner = name.substr(2, name.size() - 3);
        for (size_t i = 0; i < inner.size(); ++i) {
            // A doubled quote stands for one: ="a""b" gives a"b. A single one means several terms,
            // so ="a"&"b" comes back unchanged.
            if (inner[i] == '"') {
                if (i + 1 < inner.size() && inner[i + 1] == '"') {
                    text += '"';
                    ++i;
                    continue;
                }
                return std::string(name);  // a quote that ends the text early: not one text
            }
            text += inner[i];
        }
        return text;
    }
    return std::string(name);
}

}  // namespace sheets
