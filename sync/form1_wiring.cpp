// Form1: the wiring-diagram panel of the status bar.

#include "app/form1.h"
#include "platform/runtime.h"
#include "sync/help_slideshow.h"
#include "sync/select_help.h"
#include "sync/wiring_choice.h"

namespace app {

void Form1::bind_sync_events() {
    Picture_s1.Click = on(&Form1::Picture_s1_Click);
    Label48.bind(&forms::Control::Click, on(&Form1::Label48_Click));
    StatusBar1.PanelClick = on(&Form1::StatusBar1_PanelClick);
}

void Form1::Picture_s1_Click() {
    show_wiring_diagram(true);
}

void Form1::Label48_Click(int /*index*/) {
    Picture_s1_Click();
}

void Form1::StatusBar1_PanelClick(forms::Panel& panel) {
    if (panel.Key() == "Panel1") show_wiring_diagram(false);
}

void Form1::show_wiring_diagram(bool ct_prefix) {
    const bool test_running = !StatusBar1.Panels(2).Text().empty();
    const zsync::TestItems items{Check1.Value(), Check2.Value(), Check3.Value(), Check13.Value(),
                                 Check11.Value()};
    const zsync::WiringDecision decision =
        zsync::wiring_decision(test_running, SSTab1.Tab(), items);
    switch (decision.action) {
        case zsync::WiringAction::kNothing:
            return;
        case zsync::WiringAction::kSlideshow:
            zsync::show_page_slideshow();
            return;
        case zsync::WiringAction::kPicture:
            zsync::show_single_picture(decision.picture);
            return;
        case zsync::WiringAction::kChooserCt:
        case zsync::WiringAction::kChooserPt:
            zsync::open_chooser(*this, SSTab1, decision.action == zsync::WiringAction::kChooserPt,
                                ct_prefix);
            return;
        case zsync::WiringAction::kAskForTestItems:
            platform::runtime().message_box(std::string(zsync::kChooseTestItemsText),
                                            platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                            std::string(zsync::kChooseTestItemsTitle));
            return;
    }
}

}  // namespace app
