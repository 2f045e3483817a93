// Writes the full-size CT workbook of the benchmark to a path, to look at it in a spreadsheet
// application or convert it: write_ct_workbook <template.xlsx> <output.xlsx>.

#include <cstdio>
#include <exception>

#include "bench/ct_workbook_sample.h"
#include "sheets/xlsx_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_ct_workbook <template.xlsx> <output.xlsx>\n");
        return 2;
    }
    try {
        sheets::save_xlsx(*bench::build_ct_workbook(argv[1]), argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_ct_workbook: %s\n", e.what());
        return 1;
    }
    return 0;
}
