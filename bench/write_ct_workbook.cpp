// Writes a full-size CT workbook to a path, to look at it in a spreadsheet application or
// convert it:
//   write_ct_workbook <template.xlsx> <output.xlsx>             pages laid out by the sample
//   write_ct_workbook --sequence <template.xlsx> <output.xlsx>  the program's build sequence

#include <cstdio>
#include <exception>
#include <string>

#include "bench/ct_workbook_sample.h"
#include "sheets/xlsx_writer.h"

int main(int argc, char** argv) {
    const bool sequence = argc == 4 && std::string(argv[1]) == "--sequence";
    if (argc != 3 && !sequence) {
        std::fprintf(stderr,
                     "usage: write_ct_workbook [--sequence] <template.xlsx> <output.xlsx>\n");
        return 2;
    }
    try {
        if (sequence) {
            bench::NoProgress progress;
            reports::build_ct_workbook(bench::ct_workbook_job(argv[2], argv[3]), progress);
        } else {
            sheets::save_xlsx(*bench::build_ct_workbook(argv[1]), argv[2]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_ct_workbook: %s\n", e.what());
        return 1;
    }
    return 0;
}
