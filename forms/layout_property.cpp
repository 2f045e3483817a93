#include "forms/layout_property.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace forms {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool parse_int_in(const std::string& text, long lo, long hi, long& out) {
    double v = 0;
    if (!parse_number(text, v) || v != std::floor(v) || v < static_cast<double>(lo) ||
        v > static_cast<double>(hi))
        return false;
    out = static_cast<long>(v);
    return true;
}

}  // namespace

bool parse_number(const std::string& text, double& out) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return false;
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parse_color(const std::string& text, vb::Color& out) {
    const std::string t = lower(text);
    if (t.size() >= 3 && t.rfind("&h", 0) == 0) {
        std::string hex = t.substr(2);
        if (!hex.empty() && hex.back() == '&') hex.pop_back();
        if (hex.empty() || hex.size() > 8) return false;
        unsigned long v = 0;
        for (char c : hex) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
            v = v * 16 + static_cast<unsigned long>(
                             std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
        }
        out = static_cast<vb::Color>(v);
        return true;
    }
    if (t.rfind("rgb(", 0) == 0 && t.back() == ')') {
        std::string inner = t.substr(4, t.size() - 5);
        long parts[3];
        int n = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = inner.find(',', start);
            std::string part =
                inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            while (!part.empty() && part.front() == ' ') part.erase(part.begin());
            while (!part.empty() && part.back() == ' ') part.pop_back();
            if (n >= 3 || !parse_int_in(part, 0, 255, parts[n])) return false;
            ++n;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (n != 3) return false;
        out = vb::RGB(static_cast<int>(parts[0]), static_cast<int>(parts[1]),
                      static_cast<int>(parts[2]));
        return true;
    }
    long v = 0;
    if (!parse_int_in(text, 0, 0xFFFFFFFFL, v)) return false;
    out = static_cast<vb::Color>(v);
    return true;
}

bool LayoutProperty::text(std::string& out) const {
    if (values.size() != 1) return false;
    out = values[0].text;
    return true;
}

bool LayoutProperty::number(double& out) const {
    return values.size() == 1 && !values[0].quoted && parse_number(values[0].text, out);
}

bool LayoutProperty::integer(int& out) const {
    long v = 0;
    if (values.size() != 1 || values[0].quoted ||
        !parse_int_in(values[0].text, std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max(), v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool LayoutProperty::boolean(bool& out) const {
    if (values.size() != 1 || values[0].quoted) return false;
    const std::string t = lower(values[0].text);
    if (t == "true" || t == "-1" || t == "1") {
        out = true;
        return true;
    }
    if (t == "false" || t == "0") {
        out = false;
        return true;
    }
    return false;
}

bool LayoutProperty::color(vb::Color& out) const {
    return values.size() == 1 && !values[0].quoted && parse_color(values[0].text, out);
}

}  // namespace forms
