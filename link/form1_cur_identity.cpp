// Form1: the identity handshake. The current board answers the start-up query with
// CUR_MODEL_REPLY and the model word; the model decides the CT classes offered and the
// controls switched off, and a model this program does not serve ends it.

#include "app/form1.h"
#include "link/identity.h"
#include "link/link_codes.h"
#include "link/marker.h"
#include "platform/runtime.h"
#include "sync/help_window.h"
#include "testctl/output_word.h"

namespace app {

namespace {

void apply_step(forms::Form& form, const zlink::SwitchOffStep& step) {
    using enum zlink::SwitchOff;
    const bool indexed_control = step.action != HeaderEmpty && step.action != TabHidden;
    forms::Control* control = form.find(step.control, indexed_control ? step.index : -1);
    // Controls of pages not built yet are not on the window: nothing to switch off there.
    if (control == nullptr) return;
    switch (step.action) {
        case Disable:
            control->set_Enabled(false);
            break;
        case Grey:
            control->set_BackColor(vb::vbButtonFace);
            break;
        case Hide:
            control->set_Visible(false);
            break;
        case CaptionEmpty:
            if (auto* frame = dynamic_cast<forms::Frame*>(control)) frame->set_Caption("");
            break;
        case Caption:
            if (auto* label = dynamic_cast<forms::Label*>(control)) {
                label->set_Caption(std::string(step.text));
            }
            break;
        case Untick:
            if (auto* box = dynamic_cast<forms::CheckBox*>(control)) box->set_Value(0);
            break;
        case HeaderEmpty:
            if (auto* grid = dynamic_cast<forms::Grid*>(control))
                grid->set_TextMatrix(0, step.index, "");
            break;
        case TabHidden:
            if (auto* tabs = dynamic_cast<forms::TabStrip*>(control)) {
                tabs->set_TabVisible(step.index, false);
            }
            break;
    }
}

}  // namespace

bool Form1::cur_identity_block() {
    zlink::CurrentBoardReceive& rx = link_state.current;
    switch (zlink::marker_step(rx.value, zlink::CUR_MODEL_REPLY, rx.identity_marker)) {
        case zlink::MarkerStep::Code:
            Timer6.set_Enabled(false);
            return false;
        case zlink::MarkerStep::Value:
            return take_model_word(rx.value);
        case zlink::MarkerStep::None:
            return false;
    }
    return false;
}

bool Form1::take_model_word(float word) {
    yjbm = zlink::model_code_from_word(word);
    write_output_word(testctl::OUTPUT_WORD_IDLE);
    if (yjbm == zlink::MODEL_UNSUPPORTED) {
        end_for_unsupported_model();
        return true;
    }
    // The output is idle now: a test that runs would go on measuring nothing and report a
    // result taken with the output off. It ends like a stop, without a verdict.
    if (any_test_runs()) end_test_abnormally();
    offer_classes_of_model();
    switch_off_for_model();
    return false;
}

void Form1::offer_classes_of_model() {
    const zlink::ClassList classes = zlink::class_list_for(yjbm);
    if (classes.entries.empty()) return;
    Combo10.Clear();
    for (std::string_view entry : classes.entries) Combo10.AddItem(std::string(entry));
    Combo10.set_ListIndex(classes.selected);
}

void Form1::switch_off_for_model() {
    for (const zlink::SwitchOffStep& step : zlink::switch_off_steps(yjbm)) apply_step(*this, step);
}

void Form1::end_for_unsupported_model() {
    // A test that runs is stopped first, as shutdown stops it, so that no output stays on.
    run_stop_order(zlink::StopOrder::Error);
    if (zsync::Help_jpg* help = zsync::help_window()) {
        help->Timer1.set_Enabled(false);
        help->Hide();
        zsync::destroy_help_window(*help);
    }
    platform::runtime().message_box("程序版本与装置型号不匹配！", platform::MsgButtons::OK,
                                    platform::MsgIcon::Critical, "警告");
    release_output_path();
    close_serial_ports();
    end_program();
}

}  // namespace app
