#pragma once
// The assessment summaries of a CT save: the workbook's line and the report file's English
// text, built from the ten evaluation marks and the overall result.

#include <array>
#include <string>

namespace reports {

struct AssessmentTexts {
    std::string text;     // for the workbook
    std::string text_en;  // for the report file ("CT Assess")
};

// `marks`: the texts of the marks 0 to 9 (composite error .. Ktd x Kssc); `overall`: the
// overall result ("通过", "失败" or ""). A failed CT lists every item marked "×" or "n/a".
AssessmentTexts build_assessment(const std::string& overall,
                                 const std::array<std::string, 10>& marks);

}  // namespace reports
