// Writes the report template: make_template <path of tmp.xlsx>.

#include <cstdio>
#include <exception>

#include "resources/template/report_template.h"
#include "sheets/xlsx_writer.h"

// Exit codes tell a calling script what happened: 0 once the workbook is saved, 1 when building or
// saving throws a std::exception, 2 for a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_template <output.xlsx>\n");
        return 2;
    }
    try {
        sheets::Workbook book;
        report_template::build(book);
        sheets::save_xlsx(book, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_template: %s\n", e.what());
        return 1;
    }
    return 0;
}
