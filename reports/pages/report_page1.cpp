/*
 * Works out and fills page 1 of the CT report. Planning is separate from drawing: the plan only
 * computes which blocks go to which rows and touches no workbook, so the error page can ask for it
 * again to learn where it starts. Drawing copies the header, the assessment line and the class
 * block, then follows the plan. Both must be given the same input values, or the pages would not
 * line up.
 */
#include "reports/pages/report_page1.h"

#include <algorithm>
#include <string>

#include "reports/pages/block_copy.h"
#include "reports/pages/chart_frame.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {
namespace {

constexpr int kFooterRow = 47;
constexpr int kNextPageRow = 50;

// Stacks blocks downwards. The height is given by hand and not read from the block's address, so
// the two must change together: A54:x60 goes with 7.
struct Content {
    PageOnePlan& plan;
    int row;
    void add(const char* block, int height) {
        plan.blocks.push_back({block, row});
        row += height;
    }
};

}  // namespace

// The class block is copied to row 8, so cursor_after is 8 plus its height: A20:x27 has eight rows
// and gives 16. An unknown class gives a null block, which callers test before copying.
ClassBlock class_block_for(std::string_view ct_class) {
    if (is_one_of(ct_class, {"?", "P", "PX", "PXR"})) return {"A6:x11", 14};
    if (ct_class == "PR") return {"A13:x18", 14};
    if (ct_class == "TPY") return {"A20:x27", 16};
    if (ct_class == "TPX") return {"A316:x323", 16};
    if (ct_class == "TPZ") return {"A31:x37", 15};
    if (ct_class == "TPS") return {"A39:x44", 14};
    if (ct_class == "M") return {"A46:x51", 14};
    return {nullptr, 0};
}

PageOnePlan plan_report_page1(const CtWorkbookValues& in) {
    PageOnePlan plan;
    const ClassBlock cls = class_block_for(in.ct_class);
    int row = cls.block ? cls.cursor_after : 0;
    if (is_one_of(in.ct_class, {"TPY", "TPX"}) && in.duty_cycle == "C-O-C-O") {
        // The duty-cycle block fills rows 16 and 17, right below the class block, so the content
        // then begins at 18.
        plan.blocks.push_back({"A28:x29", 16});
        row = 18;
    }
    Content c{plan, row};
    c.add("A52:x53", 2);
    const bool short_model = in.yjbm == kModelPOnly || in.yjbm == kModelMOnly;
    // The class block was chosen by ct_class, but the rows under the excitation block follow
    // class_box.
    const std::string& box = in.class_box;
    if (in.excitation) {
        if (short_model) {
            c.add("A54:x56", 3);
        } else {
            c.add("A54:x60", 7);
        }
        if (is_one_of(box, {"P", "PR", "PX", "PXR", "?"})) {
            c.add("A79:x79", 1);
            c.add("A78:x78", 1);
        } else if (box == "M") {
            c.add("A64:x64", 1);
        } else if (is_one_of(box, {"TPX", "TPY"})) {
            c.add("A61:x63", 3);
            c.add("A80:x80", 1);
        } else if (box == "TPZ") {
            c.add("A61:x61", 1);
            c.add("A80:x80", 1);
        } else if (box == "TPS") {
            c.add("A80:x80", 1);
        }
    }
    if (in.burden) {
        c.add("A76:x77", 2);
        c.add("A312:x312", 1);
    }
    if (in.polarity) c.add("A72:x73", 2);
    if (in.winding_resistance) {
        c.add("A74:x75", 2);
        c.add("A310:x311", 2);
    }
    if (in.yjbm != kModelMOnly && in.fast_ratio) c.add("A313:x314", 2);
    if (in.ratio) {
        // The P-only model leaves out library rows 69 and 70, the M-only model leaves out row 71.
        if (in.yjbm == kModelPOnly) {
            c.add("A65:x68", 4);
            c.add("A71:x71", 1);
        } else if (in.yjbm == kModelMOnly) {
            c.add("A65:x70", 6);
        } else {
            c.add("A65:x71", 7);
        }
    }
    plan.end_row = c.row;
    // The footer never covers content: when the content reaches row 47 it goes right below,
    // and the next page starts as far below the footer as it does after a footer at 47.
    plan.footer_row = std::max(kFooterRow, plan.end_row);
    // Class TPY with C-O-C-O, a full model and every option on ends at row 49: the footer goes to
    // 49 and the next page starts at 52.
    plan.next_page_row = kNextPageRow + (plan.footer_row - kFooterRow);
    return plan;
}

void ct_report_page_1(CtWorkbookBuild& build, const CtWorkbookValues& in) {
    sheets::Worksheet& report = report_sheet(build);
    copy_block(build, "A300:x306", "a1");
    if (in.assessment) {
        // Row 6 already belongs to the header block, so this copy must come after it to replace
        // that row.
        copy_block(build, "A304:X304", "a6");
        report.range("G6:X6").merge();
        write_text(report, "A6", "CT评估：");
        write_text(report, "G6", in.assess_text);
        // Only these two verdicts colour the cell; with another text it keeps the colour of the
        // copied block.
        if (in.verdict == "失败") {
            report.range("G6").set_interior_color_index(3);
        } else if (in.verdict == "通过") {
            report.range("G6").set_interior_color_index(14);
        }
    }
    const ClassBlock cls = class_block_for(in.ct_class);
    if (cls.block) {
        copy_block(build, cls.block, "a8");
        set_report_row(build, cls.cursor_after);
    }
    const PageOnePlan plan = plan_report_page1(in);
    for (const PlacedBlock& b : plan.blocks) copy_block_at_row(build, b.block, b.row);
    set_report_row(build, plan.end_row);
    footer_block(build, plan.footer_row);
}

}  // namespace reports
