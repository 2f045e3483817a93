// A set of model 5 (protective CTs only) or 6 (metering CTs only) answers the identity query:
// every control of its switch-off table, found on the window under the name the table gives
// it, ends as the table says. The state of each control is printed, one line per control, so
// that a run shows what the operator then sees.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>

#include "app/form1.h"
#include "forms/check_box.h"
#include "forms/frame.h"
#include "forms/grid.h"
#include "forms/label.h"
#include "forms/tab_strip.h"
#include "link/identity.h"
#include "link/link_codes.h"
#include "tests/link/board_words_fixture.h"
#include "vb/vb.h"

namespace {

using zlink::SwitchOff;

// The line starts with the name, plus the index in brackets when it is not negative, then the
// shared properties, then Caption or Value where the control's type has one. The first space must
// come right after that name part, because the test cuts its map key there.
std::string dump(const forms::Control& c) {
    std::string line = c.Name();
    if (c.Index() >= 0) line += "(" + std::to_string(c.Index()) + ")";
    line += std::string(" Enabled=") + (c.Enabled() ? "1" : "0");
    line += std::string(" Visible=") + (c.Visible() ? "1" : "0");
    line += " BackColor=" + std::to_string(c.BackColor());
    if (const auto* label = dynamic_cast<const forms::Label*>(&c))
        line += " Caption=\"" + label->Caption() + "\"";
    if (const auto* frame = dynamic_cast<const forms::Frame*>(&c))
        line += " Caption=\"" + frame->Caption() + "\"";
    if (const auto* box = dynamic_cast<const forms::CheckBox*>(&c))
        line += " Value=" + std::to_string(box->Value());
    return line;
}

class ModelSwitchOff : public link_test::BoardWordsTest,
                       public ::testing::WithParamInterface<std::int16_t> {};

// The loop only reads the window, so every step is checked against the state left after the start.
// Two steps on one control must therefore both hold at the end, whatever their order in the table.
TEST_P(ModelSwitchOff, EveryControlOfTheTableEndsAsTheTableSays) {
    sim::TestSetConfig config;
    config.current.model_word = static_cast<float>(GetParam());
    app::Form1& f = start_on(config);
    // Ends the test here when the form does not hold this model, since the table's checks would
    // then say nothing about the switch-off.
    ASSERT_EQ(f.yjbm, GetParam());
    std::map<std::string, std::string> dumped;
    for (const zlink::SwitchOffStep& step : zlink::switch_off_steps(GetParam())) {
        // For these two actions step.index is a grid column or a tab inside the control, so the
        // control itself is looked up with -1, as one without an index. For the others it is the
        // control's own index.
        const bool indexed =
            step.action != SwitchOff::HeaderEmpty && step.action != SwitchOff::TabHidden;
        const forms::Control* c = f.find(step.control, indexed ? step.index : -1);
        const std::string where = std::string(step.control) + "(" + std::to_string(step.index) +
                                  ") action " + std::to_string(static_cast<int>(step.action));
        ASSERT_NE(c, nullptr) << where;  // a table naming a control the window lacks fails
        const std::string line = dump(*c);
        // A line "X(2) Enabled=0 ..." gets the key "X(2)", so a control with several steps is
        // printed once, and the map puts the lines in name order.
        dumped[line.substr(0, line.find(' '))] = line;
        switch (step.action) {
            case SwitchOff::Disable:
                EXPECT_FALSE(c->Enabled()) << where;
                break;
            case SwitchOff::Grey:
                EXPECT_EQ(c->BackColor(), vb::vbButtonFace) << where;
                break;
            case SwitchOff::Hide:
                EXPECT_FALSE(c->Visible()) << where;
                break;
            case SwitchOff::CaptionEmpty:
                // The reference cast throws std::bad_cast if the table gives this action to a
                // control that is not a frame, which fails the test. The casts in the cases below
                // work the same way.
                EXPECT_EQ(dynamic_cast<const forms::Frame&>(*c).Caption(), "") << where;
                break;
            case SwitchOff::Caption:
                EXPECT_EQ(dynamic_cast<const forms::Label&>(*c).Caption(), step.text) << where;
                break;
            case SwitchOff::Untick:
                EXPECT_EQ(dynamic_cast<const forms::CheckBox&>(*c).Value(), 0) << where;
                break;
            case SwitchOff::HeaderEmpty:
                EXPECT_EQ(dynamic_cast<const forms::Grid&>(*c).TextMatrix(0, step.index), "")
                    << where;
                break;
            case SwitchOff::TabHidden:
                EXPECT_FALSE(dynamic_cast<const forms::TabStrip&>(*c).TabVisible(step.index))
                    << where;
                break;
        }
    }
    std::cout << "model " << GetParam() << " after the identity reply:\n";
    for (const auto& [name, line] : dumped) std::cout << "  " << line << "\n";
    // Counts distinct controls, not steps. With an empty table the loop would check nothing, and
    // the test would pass without this line.
    EXPECT_GT(dumped.size(), 10U);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelSwitchOff,
                         ::testing::Values(zlink::MODEL_P_ONLY, zlink::MODEL_M_ONLY),
                         [](const auto& model) { return "model" + std::to_string(model.param); });

}  // namespace
