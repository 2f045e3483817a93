// Form1: the report-information boxes of the CT and PT pages and the CT temperature.

#include "app/form1.h"
#include "platform/runtime.h"
#include "settings/file_name_check.h"
#include "settings/form1_entry_filter.h"

namespace app {

namespace {

std::string without(std::string text, std::string_view c) {
    for (auto pos = text.find(c); pos != std::string::npos; pos = text.find(c, pos)) {
        text.erase(pos, c.size());
    }
    return text;
}

}  // namespace

void Form1::check_file_name(forms::TextBox& box) {
    for (std::string_view c : settings::kForbiddenTestOrder) {
        if (box.Text().find(c) != std::string::npos) {
            platform::runtime().message_box(
                std::string(settings::kForbiddenMessage), platform::MsgButtons::OK,
                platform::MsgIcon::Information, std::string(settings::kForbiddenTitle));
        }
    }
    // Each removal that changes the text runs the box's handler again on the shorter text.
    for (std::string_view c : settings::kForbiddenRemovalOrder) {
        box.set_Text(without(box.Text(), c));
    }
}

void Form1::Text10_Change() {
    ct_params[ct::report_name] = Text10.Text();
    check_file_name(Text10);
    store_setting(settings::pairs::ct_name, Text10.Text());
}

void Form1::Text39_Change() {
    check_file_name(Text39);
    store_setting(settings::pairs::pt_name, Text39.Text());
}

void Form1::Text11_Change() {
    ct_params[ct::test_date] = Text11.Text();
}

void Form1::Text29_Change() {
    ct_params[ct::test_time] = Text29.Text();
}

void Form1::Text12_Change() {
    ct_params[ct::ct_model] = Text12.Text();
    store_setting(settings::pairs::ct_type, Text12.Text());
}

void Form1::Text13_Change() {
    ct_params[ct::ct_serial] = Text13.Text();
    store_setting(settings::pairs::ct_serial, Text13.Text());
}

void Form1::Text30_Change() {
    settings::filter_box(Text30, settings::filters::ct_temperature);
    ct_params[ct::ct_temperature] = Text30.Text();
    Label62.set_Caption(Text30.Text() + "°C");
    store_setting(settings::pairs::ct_temperature, Text30.Text());
}

void Form1::Text30_LostFocus() {
    if (Text30.Text().empty()) Text30.set_Text("25");
}

}  // namespace app
