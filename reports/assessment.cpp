#include "reports/assessment.h"

namespace reports {
namespace {

struct ItemNames {
    const char* text;
    const char* text_en;
};

constexpr std::array<ItemNames, 10> kItems = {{{"εc", "$c"},
                                               {"ALF", "ALF"},
                                               {"Kr", "Kr"},
                                               {"Ts", "Ts"},
                                               {"FS", "FS"},
                                               {"Phase", "Phase"},
                                               {"Ratio", "Ratio"},
                                               {"N", "N"},
                                               {"ε^", "$^"},
                                               {"Ktd*Kssc", "Ktd*Kssc"}}};

}  // namespace

AssessmentTexts build_assessment(const std::string& overall,
                                 const std::array<std::string, 10>& marks) {
    if (overall != "失败") return {overall, overall == "通过" ? "OK" : ""};
    std::string list;
    std::string list_en;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] != "n/a" && marks[i] != "×") continue;
        if (!list.empty() || !list_en.empty()) {
            list += "  ";
            list_en += "  ";
        }
        list += kItems[i].text;
        list_en += kItems[i].text_en;
    }
    return {overall + "  (" + list + ")", "Failed  (" + list_en + ")"};
}

}  // namespace reports
