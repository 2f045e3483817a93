/*
 * Turns the current board's model word into a code and looks up, in constant tables, what the main
 * window loses or offers for that code. Both lookups take the rounded code, share no changing
 * state and can be asked in either order. Nothing here touches a control: the steps carry control
 * names as text, so a control renamed on the window has to be renamed in the tables too. A code
 * without a table gives empty results.
 */
#include "link/identity.h"

#include <array>

#include "link/link_codes.h"
#include "vb/vb.h"

namespace zlink {
namespace {

// The position in this array is the list index, so the order matters: class_list_for selects entry
// 1, which is P, and a class put in front of it would move the selection. The arrays last for the
// whole program, and the spans returned below rely on that.
constexpr std::array<std::string_view, 5> kFullClasses = {"?", "P", "M", "PR", "PX"};
constexpr std::array<std::string_view, 1> kPOnlyClasses = {"P"};
constexpr std::array<std::string_view, 1> kMOnlyClasses = {"M"};

using enum SwitchOff;

// A result box and its caption: the box disabled and grey, the caption disabled and hidden.
#define ZEM_RESULT_PAIR(text_box, label, label_index)                        \
    SwitchOffStep{text_box, -1, Disable}, SwitchOffStep{text_box, -1, Grey}, \
        SwitchOffStep{label, label_index, Disable}, SwitchOffStep {          \
        label, label_index, Hide                                             \
    }
// An entry of the PT settings: disabled and grey.
#define ZEM_ENTRY(name)                               \
    SwitchOffStep{name, -1, Disable}, SwitchOffStep { \
        name, -1, Grey                                \
    }

// Model 5 has only protective (P) CTs: no PT excitation, no metering points but 100 %, no
// transient or metering parameters.
constexpr SwitchOffStep kPOnlySteps[] = {
    {"Frame6", -1, Disable},
    {"Frame8", -1, Disable},
    {"Frame6", -1, CaptionEmpty},
    {"Frame8", -1, Hide},
    {"Command23", -1, Hide},
    {"Command26", -1, Hide},
    {"MSFlexGrid2", 2, HeaderEmpty},
    {"MSFlexGrid2", 3, HeaderEmpty},
    {"MSFlexGrid2", 4, HeaderEmpty},
    {"MSFlexGrid2", 6, HeaderEmpty},
    {"MSFlexGrid1", 2, HeaderEmpty},
    {"MSFlexGrid1", 3, HeaderEmpty},
    {"MSFlexGrid1", 4, HeaderEmpty},
    {"MSFlexGrid1", 6, HeaderEmpty},
    ZEM_RESULT_PAIR("Text23", "Label68", -1),
    ZEM_RESULT_PAIR("Text35", "Label31", -1),
    ZEM_RESULT_PAIR("Text4", "Label4", -1),
    ZEM_RESULT_PAIR("Text18", "Label66", -1),
    ZEM_RESULT_PAIR("Text6", "Label6", -1),
    ZEM_RESULT_PAIR("Text5", "Label5", -1),
    ZEM_RESULT_PAIR("Text15", "Label65", -1),
    ZEM_RESULT_PAIR("Text65", "Label81", -1),
    ZEM_RESULT_PAIR("Text7", "Label67", -1),
    ZEM_RESULT_PAIR("Text56", "Label1", 2),
    ZEM_RESULT_PAIR("Text22", "Label7", -1),
};

// Model 6 has only metering (M) CTs: no PT tests, no excitation page, no fast ratio.
constexpr SwitchOffStep kMOnlySteps[] = {
    {"SSTab1", 5, TabHidden},
    {"SSTab1", 1, TabHidden},
    {"Check14", -1, Untick},
    {"Check14", -1, Hide},
    {"Frame23", 1, Hide},
    {"Command27", -1, Hide},
    {"Frame1", -1, Disable},
    {"Frame1", -1, CaptionEmpty},
    {"Command1", -1, Hide},
    {"Command2", -1, Hide},
    {"Command3", -1, Hide},
    {"Picture1", -1, Grey},
    {"Frame6", -1, Disable},
    {"Frame8", -1, Disable},
    {"Frame7", -1, Disable},
    {"Text38", -1, Disable},
    {"Text38", -1, Grey},
    {"Text72", -1, Disable},
    {"Text72", -1, Grey},
    {"Text31", -1, Disable},
    {"Text31", -1, Grey},
    {"Label71", -1, Disable},
    {"Label35", -1, Disable},
    {"Label72", -1, Disable},
    {"Frame9", 0, Disable},
    {"Frame9", 1, Disable},
    {"Label73", -1, Disable},
    ZEM_ENTRY("Text39"),
    {"Command25", -1, Disable},
    ZEM_ENTRY("Text57"),
    ZEM_ENTRY("Text62"),
    {"Label74", -1, Disable},
    ZEM_ENTRY("Text63"),
    {"Label75", -1, Disable},
    ZEM_ENTRY("Text64"),
    {"Label69", -1, Disable},
    ZEM_ENTRY("Text25"),
    {"Label77", -1, Disable},
    ZEM_ENTRY("Combo17"),
    {"Label70", -1, Disable},
    ZEM_ENTRY("Combo16"),
    {"Label76", -1, Disable},
    ZEM_ENTRY("Text26"),
    {"Label83", -1, Disable},
    ZEM_ENTRY("Combo19"),
    {"Label78", -1, Disable},
    ZEM_ENTRY("Combo18"),
    {"Frame23", 1, Disable},
    {"Command27", -1, Disable},
    {"Check14", -1, Disable},
    {"Check13", -1, Disable},
    {"Check13", -1, Hide},
    {"Check16", -1, Disable},
    {"Check16", -1, Hide},
    {"Label33", -1, Caption, "保安系数FS:"},
    ZEM_ENTRY("Text66"),
    {"Label82", -1, Disable},
    {"Label82", -1, Hide},
    ZEM_RESULT_PAIR("Text4", "Label4", -1),
    ZEM_RESULT_PAIR("Text67", "Label50", -1),
    ZEM_RESULT_PAIR("Text3", "Label3", -1),
    ZEM_RESULT_PAIR("Text18", "Label66", -1),
    ZEM_RESULT_PAIR("Text6", "Label6", -1),
    ZEM_RESULT_PAIR("Text5", "Label5", -1),
    ZEM_RESULT_PAIR("Text65", "Label81", -1),
    ZEM_RESULT_PAIR("Text7", "Label67", -1),
    ZEM_RESULT_PAIR("Text56", "Label1", 2),
    ZEM_RESULT_PAIR("Text22", "Label7", -1),
};

#undef ZEM_RESULT_PAIR
#undef ZEM_ENTRY

}  // namespace

std::int16_t model_code_from_word(float word) {
    // Widening a float to double is exact, so a half reaches the rounding unchanged: 5.5 gives 6,
    // the metering model, while 4.5 gives 4, which has no table. An overflow error is not caught
    // here and passes to the caller.
    return vb::CInt(static_cast<double>(word));
}

ClassList class_list_for(std::int16_t model) {
    switch (model) {
        case MODEL_FULL:
            return {kFullClasses, 1};
        case MODEL_P_ONLY:
            return {kPOnlyClasses, 0};
        case MODEL_M_ONLY:
            return {kMOnlyClasses, 0};
        default:
            // Model 7 ends here like the unknown codes. The selection is then 0 although there is
            // no entry 0, so test the entries for emptiness before using it.
            return {};
    }
}

// The steps must be applied from front to back: for the metering model Check14 is unticked before
// this table hides and disables it, and the untick can run its click handler. Frame23 element 1
// comes twice, hidden early and disabled later; no action undoes another.
std::span<const SwitchOffStep> switch_off_steps(std::int16_t model) {
    switch (model) {
        case MODEL_P_ONLY:
            return kPOnlySteps;
        case MODEL_M_ONLY:
            return kMOnlySteps;
        default:
            // A loop over the empty span does nothing, so the full model needs no special case.
            return {};
    }
}

}  // namespace zlink
