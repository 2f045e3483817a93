// Time of the program's own CT report workbook (the sample CT of the report tests: class P,
// every content option, the summary sheet with its charts): the whole build (the template read,
// the data sheet filled, the pages and the summary sheet assembled with their charts, the file
// saved), its parts, and against it the writer library writing the same finished workbook on its
// own, in the same run: like for like (every cell with its format, merged areas, sizes, page
// setup, pictures and charts, laid out beforehand) and the cells' values alone.
// The template is taken from ZEM_TEMPLATE or resources/tmp.xlsx of the source tree.

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/direct_writer.h"
#include "reports/ct_workbook_build.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"
#include "tests/report_pages/sample_test_values.h"

namespace {

std::string template_path() {
    const char* given = std::getenv("ZEM_TEMPLATE");
    return given ? given : ZEM_SOURCE_DIR "/resources/tmp.xlsx";
}

std::string output_path(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

reports::CtWorkbookJob sample_job(const std::string& path) {
    return report_samples::ct_job(template_path(), path, "P", "5P", "C-O");
}

// The finished workbook as the program saved it, read back: what the writer benchmarks write.
std::unique_ptr<sheets::Workbook> program_workbook() {
    const std::string path = output_path("zem_bench_program.xlsx");
    report_samples::NoWindow window;
    reports::build_ct_workbook(sample_job(path), window);
    auto book = sheets::open_xlsx(path);
    std::filesystem::remove(path);
    return book;
}

// The program's whole build, as the operator's save runs it.
void CtWorkbookBuild(benchmark::State& state) {
    const std::string path = output_path("zem_bench_ct_workbook.xlsx");
    const reports::CtWorkbookJob job = sample_job(path);
    report_samples::NoWindow window;
    for (auto _ : state) reports::build_ct_workbook(job, window);
    std::filesystem::remove(path);
}
BENCHMARK(CtWorkbookBuild)->Unit(benchmark::kMillisecond);

// Its parts: reading the template, and saving the built workbook.
void TemplateRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sheets::open_xlsx(template_path()));
}
BENCHMARK(TemplateRead)->Unit(benchmark::kMillisecond);

void SaveBuiltWorkbook(benchmark::State& state) {
    const auto book = program_workbook();
    const std::string path = output_path("zem_bench_save.xlsx");
    for (auto _ : state) sheets::save_xlsx(*book, path);
    std::filesystem::remove(path);
}
BENCHMARK(SaveBuiltWorkbook)->Unit(benchmark::kMillisecond);

// The same workbook through the writer library alone, like for like with SaveBuiltWorkbook.
void WriterLibraryLikeForLike(benchmark::State& state) {
    const auto book = program_workbook();
    const bench::DirectPlanPtr plan = bench::plan_direct_writing(*book);
    const std::string path = output_path("zem_bench_direct.xlsx");
    for (auto _ : state) {
        if (!bench::write_direct(*plan, path)) state.SkipWithError("the writer library failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(WriterLibraryLikeForLike)->Unit(benchmark::kMillisecond);

// The same cells' values and formulas through the writer library alone (no formats, merges or
// charts): what the library costs for the cells alone.
void WriterLibrarySameCells(benchmark::State& state) {
    const auto book = program_workbook();
    const std::string path = output_path("zem_bench_raw.xlsx");
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(path.c_str());
        for (size_t i = 0; i < book->sheet_count(); ++i) {
            const sheets::Worksheet& sheet = book->sheet_at(i);
            lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name().c_str());
            for (const auto& [row, cells] : sheet.rows()) {
                for (const auto& [col, cell] : cells) {
                    auto r = static_cast<lxw_row_t>(row - 1);
                    auto c = static_cast<lxw_col_t>(col - 1);
                    if (!cell.formula.empty()) {
                        worksheet_write_formula(ws, r, c, cell.formula.c_str(), nullptr);
                    } else if (const auto* n = std::get_if<double>(&cell.value)) {
                        worksheet_write_number(ws, r, c, *n, nullptr);
                    } else if (const auto* t = std::get_if<std::string>(&cell.value)) {
                        worksheet_write_string(ws, r, c, t->c_str(), nullptr);
                    }
                }
            }
        }
        workbook_close(wb);
    }
    std::filesystem::remove(path);
}
BENCHMARK(WriterLibrarySameCells)->Unit(benchmark::kMillisecond);

}  // namespace
