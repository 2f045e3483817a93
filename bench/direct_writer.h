#pragma once
// A built workbook written straight with the writer library, for comparing like with like: the
// same cells with their formats and the values their formulas show, merged areas, column widths
// and row heights, page setup, pictures and charts with their series, titles, axes, gridlines,
// legend and lines. Everything that comes from the workbook model is laid out once beforehand
// (DirectPlan); writing a plan makes only the writer library's calls.

#include <memory>
#include <string>

#include "sheets/workbook.h"

namespace bench {

struct DirectPlan;

struct DirectPlanDeleter {
    void operator()(DirectPlan* plan) const;
};
using DirectPlanPtr = std::unique_ptr<DirectPlan, DirectPlanDeleter>;

DirectPlanPtr plan_direct_writing(const sheets::Workbook& book);

// Writes the plan as an .xlsx file at `path`; false when the writer library fails.
bool write_direct(const DirectPlan& plan, const std::string& path);

}  // namespace bench
