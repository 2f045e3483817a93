#pragma once
// The main window started on the program harness with a demo drive D: that holds both report
// roots, and helpers to read what the saves left there.

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "forms/form.h"
#include "tests/support/program/program_harness.h"
#include "tests/support/report_template.h"
#include "tests/support/temp_folder.h"

namespace reports_test {

namespace fs = std::filesystem;

class ReportFormTest : public test_support::ProgramHarness {
  protected:
    ReportFormTest() {
        configure("spreadsheet = no\n");
        fs::create_directories(ct_root());
        fs::create_directories(pt_root());
    }

    // The installation's zemtest.conf, read where the program reads it at the time.
    void configure(const std::string& conf) {
        test_support::write_bytes(folder / "zemtest.conf", conf);
    }

    // The report template beside the program, as the installation puts it there.
    void install_template() {
        test_support::write_bytes(folder / "tmp.xlsx",
                                  test_support::read_bytes(test_support::report_template_path()));
    }

    fs::path drive() const { return folder / "drives" / "D"; }
    fs::path ct_root() const { return drive() / "CT报告"; }
    fs::path pt_root() const { return drive() / "PT报告"; }
    fs::path ct_day(const std::string& day = "2024-05-06") const {
        return ct_root() / "Zem_Files" / day;
    }
    fs::path pt_day(const std::string& day = "2024-05-06") const {
        return pt_root() / "Zem_Files" / day;
    }

    // Names in a folder (none when it is missing).
    static std::vector<std::string> names_in(const fs::path& dir) {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            names.push_back(it->path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Whether the progress window Form2 is loaded.
    static bool progress_window_loaded() {
        for (const forms::Form* form : forms::Forms()) {
            if (form->Name() == "Form2") return true;
        }
        return false;
    }

    // The message boxes shown so far, as their texts.
    std::vector<std::string> box_texts() const {
        std::vector<std::string> texts;
        for (const auto& box : rt.message_boxes()) texts.push_back(box.text);
        return texts;
    }

    // Ticks exactly the report-content boxes given, through their handlers.
    void choose_content(std::initializer_list<forms::CheckBox*> ticked) {
        app::Form1& f = *form;
        f.Check15.set_Value(1);
        f.Check15.set_Value(0);  // clears every box
        for (forms::CheckBox* box : ticked) box->set_Value(1);
    }
};

}  // namespace reports_test
