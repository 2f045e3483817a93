// Writes the sample workbook to the path given: write_sample_workbook <path.xlsx>.

#include <cstdio>
#include <exception>

#include "sheets/xlsx_writer.h"
#include "tests/sheets/sample_workbook.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    try {
        sheets::Workbook book;
        sheets_test::build_sample(book);
        sheets::save_xlsx(book, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
