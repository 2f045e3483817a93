#pragma once
// The progress window of the CT workbook build, "报告生成中,请稍后": a bar and its caption,
// driven by the build (it has no code of its own).

#include <vector>

#include "forms/form.h"
#include "forms/label.h"
#include "forms/layout_loader.h"
#include "forms/progress_bar.h"
#include "reports/ct_workbook_build.h"

namespace reports {

class Form2 : public forms::Form {
  public:
    Form2();
    Form2(const Form2&) = delete;
    Form2& operator=(const Form2&) = delete;

    forms::ProgressBar ProgressBar1{*this, "ProgressBar1"};
    forms::Label Label1{*this, "Label1"};

    // What the layout file held that did not fit the window (empty when all fit).
    std::vector<forms::LayoutProblem> layout_problems;
};

// The build's progress shown on a Form2 that lives from open() to close().
class Form2Progress : public CtWorkbookProgress {
  public:
    Form2Progress() = default;
    ~Form2Progress() override;
    Form2Progress(const Form2Progress&) = delete;
    Form2Progress& operator=(const Form2Progress&) = delete;

    void open() override;
    void bring_to_front() override;
    void show(int bar, const std::string& caption) override;
    void close() override;

    // The window while it is open, else nullptr.
    Form2* window() { return window_.get(); }

  private:
    std::unique_ptr<Form2> window_;
};

}  // namespace reports
