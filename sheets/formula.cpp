/*
 * Moves the references in a formula and works out the value of simple formulas, both by scanning
 * the text without building a tree. move_references copies what is not a reference as it stands.
 * evaluate splits a formula at & and hands the terms to term_value, which calls evaluate again
 * when the cell referred to has a formula of its own. The depth passed along bounds this
 * recursion, and a term without a value leaves the whole formula without one.
 */
#include "sheets/formula.h"

#include <cctype>
#include <optional>
#include <vector>

#include "sheets/address.h"
#include "sheets/workbook.h"

namespace sheets {
namespace {

// $ belongs to a name so that $C$2 stays one token, and bytes from 0x80 up do so that a UTF-8 name
// is not cut apart. The cast is needed because isalnum is undefined for negative char values.
bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

struct Reference {
    bool col_absolute = false;
    int col = 0;
    bool row_absolute = false;
    int row = 0;
};

// Takes the token only when letters and digits use it up: $C2 gives a fixed column 3 and a movable
// row 2.
std::optional<Reference> parse_reference(std::string_view token) {
    Reference r;
    size_t i = 0;
    if (i < token.size() && token[i] == '$') r.col_absolute = true, ++i;
    size_t letters = i;
    while (i < token.size() && std::isalpha(static_cast<unsigned char>(token[i]))) ++i;
    auto col = column_number(token.substr(letters, i - letters));
    if (!col) return std::nullopt;
    r.col = *col;
    if (i < token.size() && token[i] == '$') r.row_absolute = true, ++i;
    size_t digits = i;
    long row = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
        row = row * 10 + (token[i] - '0');
        // Checked after each digit, so a long run of digits cannot overflow row.
        if (row > kMaxRows) return std::nullopt;
        ++i;
    }
    // Refuses letters without digits, anything after the digits, and row 0.
    if (i == digits || i != token.size() || row < 1) return std::nullopt;
    r.row = static_cast<int>(row);
    return r;
}

// Copies a quoted run ("text" or 'sheet name', doubled quotes inside) starting at i.
size_t skip_quoted(std::string_view text, size_t i) {
    char quote = text[i];
    for (++i; i < text.size(); ++i) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    // Without a closing quote the run extends to the end, so the scanning loops still finish.
    return text.size();
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Needs a non-empty run that starts with its quote character; 'it''s' gives it's.
std::string unquote(std::string_view quoted) {
    char quote = quoted.front();
    std::string_view inner = quoted.substr(1, quoted.size() >= 2 ? quoted.size() - 2 : 0);
    std::string text;
    for (size_t i = 0; i < inner.size(); ++i) {
        text += inner[i];
        if (inner[i] == quote && i + 1 < inner.size() && inner[i + 1] == quote) ++i;
    }
    return text;
}

// The top-level terms joined by "&"; empty when the formula has anything else at top level.
std::vector<std::string_view> split_terms(std::string_view body) {
    std::vector<std::string_view> terms;
    size_t start = 0;
    for (size_t i = 0; i < body.size();) {
        // Jumping over quoted runs keeps an & inside a text or sheet name from splitting the term.
        if (body[i] == '"' || body[i] == '\'') {
            i = skip_quoted(body, i);
        } else if (body[i] == '&') {
            terms.push_back(trim(body.substr(start, i - start)));
            start = ++i;
        } else {
            ++i;
        }
    }
    // The last term has no & behind it. A body without & gives one term, and an empty body one
    // empty term, which term_value refuses.
    terms.push_back(trim(body.substr(start)));
    return terms;
}

// Declared ahead because term_value and evaluate call each other.
std::optional<CellValue> evaluate(const Workbook& book, const Worksheet& sheet,
                                  std::string_view formula, int depth);

// Tries a text, then a number, then a reference. Arithmetic such as A1+B2 fails at the last step,
// since parse_reference wants the whole term to be one reference.
std::optional<CellValue> term_value(const Workbook& book, const Worksheet& sheet,
                                    std::string_view term, int depth) {
    if (term.empty()) return std::nullopt;
    if (term.front() == '"') {
        if (skip_quoted(term, 0) != term.size() || term.size() < 2) return std::nullopt;
        return CellValue(unquote(term));
    }
    if (auto number = numeric_text(term)) return CellValue(*number);
    const Worksheet* target = &sheet;
    size_t bang = std::string_view::npos;
    if (term.front() == '\'') {
        size_t end = skip_quoted(term, 0);
        if (end >= term.size() || term[end] != '!') return std::nullopt;
        target = book.find_sheet(unquote(term.substr(0, end)));
        bang = end;
    } else if ((bang = term.find('!')) != std::string_view::npos) {
        target = book.find_sheet(term.substr(0, bang));
    }
    if (!target) return std::nullopt;
    // Without a ! the whole term is the reference, and it is looked up on the sheet the formula
    // stands on.
    auto ref = parse_reference(bang == std::string_view::npos ? term : term.substr(bang + 1));
    if (!ref) return std::nullopt;
    const Cell* cell = target->find({ref->row, ref->col});
    if (!cell) return CellValue(std::monostate{});
    // Evaluated on target, not sheet: references without a sheet name in that formula mean the
    // sheet it stands on.
    if (!cell->formula.empty()) return evaluate(book, *target, cell->formula, depth + 1);
    return cell->value;
}

std::optional<CellValue> evaluate(const Workbook& book, const Worksheet& sheet,
                                  std::string_view formula, int depth) {
    // The depth limit ends circular references: a cell that refers to itself gives nullopt on
    // reaching depth 33.
    if (depth > 32 || formula.empty() || formula.front() != '=') return std::nullopt;
    auto terms = split_terms(formula.substr(1));
    // A single term keeps its type, so =A1 can show a number. Joined terms become text: with 1 in
    // A1, =A1&"x" shows 1x, and an empty cell adds nothing instead of 0.
    if (terms.size() == 1) {
        auto value = term_value(book, sheet, terms.front(), depth);
        // A reference to an empty cell shows 0.
        if (value && is_empty(*value)) return CellValue(0.0);
        return value;
    }
    std::string joined;
    for (auto term : terms) {
        auto value = term_value(book, sheet, term, depth);
        if (!value) return std::nullopt;
        joined += value_text(*value);
    }
    return CellValue(joined);
}

}  // namespace

// Moved by 3 rows and 1 column, =A1&$B2 becomes =B4&$B5.
std::string move_references(std::string_view formula, int rows, int cols) {
    std::string out;
    out.reserve(formula.size());
    size_t i = 0;
    while (i < formula.size()) {
        char c = formula[i];
        if (c == '"' || c == '\'') {
            size_t end = skip_quoted(formula, i);
            out.append(formula.substr(i, end - i));
            i = end;
            continue;
        }
        // A colon is copied here, so the two ends of A1:B2 are moved separately.
        if (!is_name_char(c)) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < formula.size() && is_name_char(formula[end])) ++end;
        std::string_view token = formula.substr(i, end - i);
        // Function and sheet names can look like references, as LOG10( or Q1! do, and must not be
        // moved.
        bool names_something_else =
            end < formula.size() && (formula[end] == '(' || formula[end] == '!');
        auto ref = names_something_else ? std::nullopt : parse_reference(token);
        if (!ref) {
            out.append(token);
        } else {
            int row = ref->row_absolute ? ref->row : ref->row + rows;
            int col = ref->col_absolute ? ref->col : ref->col + cols;
            // A1 moved up by one row would get row 0 and becomes #REF!.
            if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) {
                out += "#REF!";
            } else {
                out += (ref->col_absolute ? "$" : "") + column_letters(col) +
                       (ref->row_absolute ? "$" : "") + std::to_string(row);
            }
        }
        i = end;
    }
    return out;
}

std::optional<CellValue> evaluate_simple(const Workbook& book, const Worksheet& sheet,
                                         std::string_view formula) {
    return evaluate(book, sheet, formula, 0);
}

}  // namespace sheets
