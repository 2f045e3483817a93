#pragma once
// The main window on the virtual-clock runtime with a temporary program folder, its settings
// entries laid out, and stand-ins for the output path.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/form1.h"
#include "app/modules.h"
#include "forms/layout_loader.h"
#include "platform/config.h"
#include "platform/output_path.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace settings_test {

class QuietBoard : public platform::BoardLibrary {
  public:
    platform::EApiStatus lib_initialize() override { return platform::kEApiSuccess; }
    platform::EApiStatus gpio_set_direction(std::uint32_t, std::uint32_t, std::uint32_t) override {
        return 0;
    }
    platform::EApiStatus gpio_set_level(std::uint32_t, std::uint32_t, std::uint32_t) override {
        return 0;
    }
    platform::EApiStatus lib_uninitialize() override { return 0; }
};

class QuietPort : public platform::ParallelPortDriver {
  public:
    bool initialize() override { return true; }
    bool set_port_val(std::uint16_t, std::uint32_t, int) override { return true; }
    void shutdown() override {}
};

class SettingsFormTest : public ::testing::Test {
  protected:
    SettingsFormTest() : scoped(rt) {
        platform::set_drive_map(platform::DriveMap(folder.path(), platform::Config{}));
        rt.set_local_now({2024, 5, 6, 9, 3, 7});
        app::app_path.clear();
    }
    ~SettingsFormTest() override {
        form.reset();
        app::app_path.clear();
    }

    // A main window with the settings layout; not loaded yet.
    std::unique_ptr<app::Form1> make_form() {
        auto f = std::make_unique<app::Form1>();
        f->output_providers = {&board, &port};
        const auto problems = forms::load_layout_file(*f, ZEM_SETTINGS_LAYOUT);
        EXPECT_EQ(forms::describe(problems, "Form1.settings.layout"), "");
        return f;
    }

    // Runs the program's start-up.
    app::Form1& start() {
        form = make_form();
        form->LoadForm();
        return *form;
    }

    // The started program (started now if it is not yet) showing page `tab`.
    app::Form1& page(int tab) {
        if (!form) start();
        form->SSTab1.set_Tab(tab);
        return *form;
    }

    // The program ends as the operator ends it.
    void shut_down() {
        ASSERT_TRUE(form);
        form->user_close();
        form.reset();
    }

    std::filesystem::path ini_path() const { return folder / "Autoflag.ini"; }
    bool ini_exists() const { return std::filesystem::exists(ini_path()); }
    std::string stored(const std::string& section, const std::string& key) const {
        return platform::GetPrivateProfileString(section, key, "", 4096, ini_path());
    }
    void store(const std::string& section, const std::string& key, const std::string& value) {
        ASSERT_TRUE(platform::WritePrivateProfileString(section, key, value, ini_path()));
    }
    void store_pair(const std::string& value_section, const std::string& key,
                    const std::string& value, const std::string& flag = "1") {
        store(value_section + "flag", "flag", flag);
        store(value_section, key, value);
    }

    test_support::TempFolder folder;
    test_support::TestRuntime rt;
    test_support::ScopedRuntime scoped;
    QuietBoard board;
    QuietPort port;
    std::unique_ptr<app::Form1> form;
};

}  // namespace settings_test
