// The CT class list on screen for a set that tests only some classes: after each standard the
// list the operator opens holds the model's classes alone (ZEM_CLASS_SCREENSHOTS names a folder
// to keep a picture of each open list, and of the rated primary current box holding 25000).

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/form1.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

class ClassListOnScreen : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->fill_entry_lists();
        form->place_window();
        form->SSTab1.set_Tab(0);
        view_ = &show();
    }
    void keep(QWidget& widget, const std::string& name) {
        if (const char* shots = std::getenv("ZEM_CLASS_SCREENSHOTS")) {
            gui_test::wait_until([] { return false; }, 50);
            gui_test::save_screen(widget, std::filesystem::path(shots) / name);
        }
    }
    gui::FormView* view_ = nullptr;
};

TEST_F(ClassListOnScreen, TheOpenClassListHoldsTheModelsClassesAfterEveryStandard) {
    app::Form1& f = *form;
    const struct {
        float model;
        const char* only;
    } models[] = {{5, "P"}, {6, "M"}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        f.take_model_word(m.model);
        for (const char* standard : {"60044-6", "61869-2", "60044-1"}) {
            SCOPED_TRACE(standard);
            for (int i = 0; i < f.Combo9.ListCount(); ++i) {
                if (f.Combo9.List(i) == standard) {
                    ASSERT_TRUE(f.Combo9.user_select(i));
                }
            }
            auto* combo = qobject_cast<QComboBox*>(view_->widget(f.Combo10));
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->count(), 1);
            EXPECT_EQ(combo->itemText(0).toStdString(), m.only);
            combo->showPopup();
            keep(*view_->window(), "classes_model" + std::to_string(static_cast<int>(m.model)) +
                                       "_" + standard + ".png");
            combo->hidePopup();
        }
    }
    f.Combo6.set_Text("25000");
    keep(*view_->window(), "rated_current_25000.png");
}

}  // namespace
