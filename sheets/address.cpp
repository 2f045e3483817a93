#include "sheets/address.h"

#include <cctype>

#include "sheets/error.h"

namespace sheets {
namespace {

struct Part {
    std::optional<int> col;
    std::optional<int> row;
};

// One side of a range: letters, digits or both, each optionally after "$".
std::optional<Part> parse_part(std::string_view text) {
    Part part;
    size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    size_t letters_begin = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    if (i > letters_begin) {
        part.col = column_number(text.substr(letters_begin, i - letters_begin));
        if (!part.col) return std::nullopt;
        if (i < text.size() && text[i] == '$') ++i;
    }
    size_t digits_begin = i;
    long row = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        row = row * 10 + (text[i] - '0');
        if (row > kMaxRows) return std::nullopt;
        ++i;
    }
    if (i > digits_begin) {
        if (row < 1) return std::nullopt;
        part.row = static_cast<int>(row);
    }
    if (i != text.size() || (!part.col && !part.row)) return std::nullopt;
    return part;
}

}  // namespace

std::string column_letters(int col) {
    if (col < 1 || col > kMaxColumns) return {};
    std::string letters;
    while (col > 0) {
        int rest = (col - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + rest));
        col = (col - 1) / 26;
    }
    return letters;
}

std::optional<int> column_number(std::string_view letters) {
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    int col = 0;
    for (char c : letters) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        col = col * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    }
    if (col > kMaxColumns) return std::nullopt;
    return col;
}

std::optional<RangeAddress> parse_range(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    size_t colon = text.find(':');
    auto first = parse_part(text.substr(0, colon));
    if (!first) return std::nullopt;
    auto last = colon == std::string_view::npos ? first : parse_part(text.substr(colon + 1));
    if (!last) return std::nullopt;
    RangeAddress r;
    if (first->col && first->row && last->col && last->row) {
        r = {*first->row, *first->col, *last->row, *last->col};
    } else if (colon != std::string_view::npos && !first->col && !last->col) {
        r = RangeAddress::rows(*first->row, *last->row);
    } else if (colon != std::string_view::npos && !first->row && !last->row) {
        r = {1, *first->col, kMaxRows, *last->col};
    } else {
        return std::nullopt;
    }
    if (r.first_row > r.last_row) std::swap(r.first_row, r.last_row);
    if (r.first_col > r.last_col) std::swap(r.first_col, r.last_col);
    return r;
}

RangeAddress range_or_fail(std::string_view text) {
    auto r = parse_range(text);
    if (!r) fail("not a cell or range address: \"" + std::string(text) + "\"");
    return *r;
}

std::string to_a1(CellAddress cell, bool absolute) {
    std::string dollar = absolute ? "$" : "";
    return dollar + column_letters(cell.col) + dollar + std::to_string(cell.row);
}

std::string to_a1(const RangeAddress& range, bool absolute) {
    std::string first = to_a1(range.top_left(), absolute);
    if (range.row_count() == 1 && range.column_count() == 1) return first;
    return first + ":" + to_a1(CellAddress{range.last_row, range.last_col}, absolute);
}

}  // namespace sheets
