#pragma once
// One property line of a layout file, as the loader hands it to a control.
// The format is described in forms/LAYOUT.md.

#include <string>
#include <vector>

#include "vb/vb.h"

namespace forms {

struct LayoutToken {
    bool quoted = false;  // "text" (quoted) or a bare word: number, True/False, &H...&, RGB(r,g,b)
    std::string text;     // without the quotes, escapes resolved
};

struct LayoutProperty {
    std::string key;  // e.g. "Caption", "TabCaption", "List"
    int index = -1;   // the (n) after the key, -1 when absent
    std::vector<LayoutToken> values;
    int line = 0;

    // Each reads the single value of the line; false when there is not exactly one value of
    // that kind. Numbers are decimal; booleans True/False (any case) or 0/-1/1; colours
    // &HBBGGRR& (hex), RGB(r, g, b) or a decimal number.
    bool text(std::string& out) const;
    bool number(double& out) const;
    bool integer(int& out) const;  // a whole number within -2^31..2^31-1
    bool boolean(bool& out) const;
    bool color(vb::Color& out) const;
};

// Parses one token as number / boolean / colour (shared with the loader).
bool parse_number(const std::string& text, double& out);
bool parse_color(const std::string& text, vb::Color& out);

}  // namespace forms
