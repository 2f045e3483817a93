#include "forms/layout_loader.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "forms/control.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "platform/trim.h"

namespace forms {

namespace {

constexpr std::uintmax_t kMaxFileSize = 16u << 20;

using platform::trim;

bool is_name(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    if (!(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    }
    return true;
}

// "Name" or "Name(index)"; index -1 when absent. False when malformed.
bool parse_name_index(std::string_view s, std::string& name, int& index) {
    s = trim(s);
    index = -1;
    const std::size_t open = s.find('(');
    if (open == std::string_view::npos) {
        name = std::string(s);
        return is_name(s);
    }
    if (s.back() != ')') return false;
    name = std::string(trim(s.substr(0, open)));
    const std::string_view digits = trim(s.substr(open + 1, s.size() - open - 2));
    if (!is_name(name) || digits.empty() || digits.size() > 5) return false;
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    if (value > 32767) return false;
    index = value;
    return true;
}

// Splits the value part into tokens at commas outside quotes and parentheses.
bool tokenize(std::string_view text, std::vector<LayoutToken>& out, std::string& error) {
    std::size_t i = 0;
    const auto skip_blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skip_blanks();
    if (i == text.size()) return true;  // no value at all
    while (true) {
        skip_blanks();
        LayoutToken token;
        if (i < text.size() && text[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < text.size()) {
                    const char e = text[i++];
                    token.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    token.text += c;
                }
            }
            if (!closed) {
                error = "unterminated text";
                return false;
            }
            skip_blanks();
        } else {
            int depth = 0;
            const std::size_t start = i;
            while (i < text.size() && !(text[i] == ',' && depth == 0)) {
                if (text[i] == '(') ++depth;
                if (text[i] == ')') --depth;
                ++i;
            }
            token.text = std::string(trim(text.substr(start, i - start)));
            if (token.text.empty()) {
                error = "empty value";
                return false;
            }
        }
        out.push_back(std::move(token));
        if (i == text.size()) return true;
        if (text[i] != ',') {
            error = "expected a comma after a text";
            return false;
        }
        ++i;
    }
}

struct Entry {
    Control* control = nullptr;  // nullptr: the entry is being skipped
    std::string label;           // "Text1" or "TextBox73(5)"
};

struct PendingContainer {
    Control* control;
    std::string label;
    LayoutProperty property;
};

class Loader {
  public:
    explicit Loader(Form& form) : form_(form) {}

    std::vector<LayoutProblem> run(std::string_view text) {
        if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        int line_number = 0;
        bool seen_form = false;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view raw = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++line_number;
            const std::string_view line = trim(raw);
            if (line.empty() || line.front() == '#') continue;
            if (!seen_form) {
                if (!form_header(line, line_number)) return problems_;
                seen_form = true;
                continue;
            }
            if (line.rfind("control", 0) == 0 &&
                (line.size() == 7 || line[7] == ' ' || line[7] == '\t')) {
                control_header(line.substr(7), line_number);
                continue;
            }
            property_line(line, line_number);
        }
        if (!seen_form) problem(0, "the file holds no \"form\" line");
        for (PendingContainer& pending : containers_) apply_container(pending);
        return problems_;
    }

  private:
    void problem(int line, std::string message) { problems_.push_back({line, std::move(message)}); }

    bool form_header(std::string_view line, int n) {
        std::string name;
        int index = 0;
        if (line.rfind("form", 0) != 0 || line.size() < 5 || (line[4] != ' ' && line[4] != '\t') ||
            !parse_name_index(line.substr(4), name, index) || index != -1) {
            problem(n, "the first line must be \"form <name>\"");
            return false;
        }
        if (name != form_.Name()) {
            problem(n, "the layout is for form " + name + ", not " + form_.Name());
            return false;
        }
        entry_ = {&form_, form_.Name()};
        return true;
    }

    void control_header(std::string_view rest, int n) {
        rest = trim(rest);
        const std::size_t gap = rest.find_first_of(" \t");
        entry_ = {};
        if (gap == std::string_view::npos) {
            problem(n, "a control line needs a type and a name");
            return;
        }
        const std::string type(rest.substr(0, gap));
        std::string name;
        int index = -1;
        if (!parse_name_index(rest.substr(gap + 1), name, index)) {
            problem(n, "bad control name \"" + std::string(trim(rest.substr(gap + 1))) + "\"");
            return;
        }
        const std::string label = index < 0 ? name : name + "(" + std::to_string(index) + ")";
        Control* control = nullptr;
        if (ControlArrayBase* array = form_.find_array(name)) {
            if (index < 0) {
                problem(n, name + " is a control array: the entry needs an index");
                return;
            }
            if (type != array->ElementTypeName()) {
                problem(n, label + " is a " + array->ElementTypeName() + ", not a " + type);
                return;
            }
            control = array->element(index);
            if (control == nullptr) control = &array->load_element(index);
        } else {
            control = form_.find(name, -1);
            if (control == nullptr || control == &form_) {
                problem(n, "no control named " + label + " on " + form_.Name());
                return;
            }
            if (index >= 0) {
                problem(n, name + " is not a control array");
                return;
            }
            if (type != control->TypeName()) {
                problem(n, label + " is a " + control->TypeName() + ", not a " + type);
                return;
            }
        }
        for (const Control* done : seen_) {
            if (done == control) problem(n, label + " appears more than once");
        }
        seen_.push_back(control);
        entry_ = {control, label};
    }

    void property_line(std::string_view line, int n) {
        if (entry_.control == nullptr) return;  // the entry's header was reported
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problem(n, "expected \"Property = value\"");
            return;
        }
        LayoutProperty p;
        p.line = n;
        std::string key;
        if (!parse_name_index(line.substr(0, eq), key, p.index)) {
            problem(n, "bad property name \"" + std::string(trim(line.substr(0, eq))) + "\"");
            return;
        }
        p.key = key;
        std::string error;
        if (!tokenize(line.substr(eq + 1), p.values, error)) {
            problem(n, entry_.label + "." + key + ": " + error);
            return;
        }
        if (key == "Container") {
            if (entry_.control == &form_) {
                problem(n, "a form has no container");
                return;
            }
            containers_.push_back({entry_.control, entry_.label, std::move(p)});
            return;
        }
        LoadResult result = LoadResult::BadValue;
        try {
            result = entry_.control->load_property(p);
        } catch (const std::exception& e) {
            problem(n, entry_.label + "." + key + ": " + e.what());
            return;
        }
        if (result == LoadResult::Unknown)
            problem(n, std::string(entry_.control->TypeName()) + " " + entry_.label +
                           " has no property " + key + (p.index >= 0 ? "(index)" : ""));
        else if (result == LoadResult::BadValue)
            problem(n, "bad value for " + entry_.label + "." + key);
    }

    // Container = Name [, page]   or   Container = Name(index) [, page]
    void apply_container(PendingContainer& pending) {
        const LayoutProperty& p = pending.property;
        const auto fail = [&](const std::string& why) {
            problem(p.line, pending.label + ".Container: " + why);
        };
        if (p.values.empty() || p.values.size() > 2 || p.index != -1) return fail("bad value");
        std::string name;
        int index = -1;
        if (!parse_name_index(p.values[0].text, name, index)) return fail("bad container name");
        int page = -1;
        if (p.values.size() == 2) {
            double d = 0;
            if (p.values[1].quoted || !parse_number(p.values[1].text, d) || d < 0 || d > 1000 ||
                d != static_cast<int>(d))
                return fail("bad page number");
            page = static_cast<int>(d);
        }
        Control* container = nullptr;
        if (ControlArrayBase* array = form_.find_array(name))
            container = array->element(index);
        else if (index < 0)
            container = form_.find(name, -1);
        if (container == nullptr) return fail("no control named " + p.values[0].text);
        try {
            pending.control->set_Container(container, page);
        } catch (const std::exception&) {
            fail(p.values[0].text + " cannot hold it");
        }
    }

    Form& form_;
    Entry entry_;
    std::vector<const Control*> seen_;
    std::vector<PendingContainer> containers_;
    std::vector<LayoutProblem> problems_;
};

}  // namespace

std::vector<LayoutProblem> load_layout(Form& form, std::string_view text) {
    return Loader(form).run(text);
}

std::vector<LayoutProblem> load_layout_file(Form& form, const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return {{0, "cannot read " + path.string()}};
    if (size > kMaxFileSize) return {{0, path.string() + " is too large for a layout"}};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{0, "cannot read " + path.string()}};
    std::ostringstream content;
    content << in.rdbuf();
    return load_layout(form, content.str());
}

std::string describe(const std::vector<LayoutProblem>& problems, const std::string& source) {
    std::string out;
    for (const LayoutProblem& p : problems) {
        out += source;
        if (p.line > 0) out += ":" + std::to_string(p.line);
        out += ": " + p.message + "\n";
    }
    return out;
}

}  // namespace forms
