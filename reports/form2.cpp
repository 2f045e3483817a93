#include "reports/form2.h"

#include <span>

#include "platform/screen.h"
#include "resources/embedded_file.h"

namespace resources {
std::span<const EmbeddedFile> form2_layout_files();
}

namespace reports {

namespace {

constexpr int kBarMax = 20;

std::string_view form2_layout_text() {
    const resources::EmbeddedFile* file =
        resources::find_embedded(resources::form2_layout_files(), "Form2.layout");
    return file == nullptr ? std::string_view{} : file->text();
}

}  // namespace

Form2::Form2() : Form("Form2") {
    layout_problems = forms::load_layout(*this, form2_layout_text());
}

Form2Progress::~Form2Progress() {
    close();
}

void Form2Progress::open() {
    close();
    window_ = std::make_unique<Form2>();
    Form2& window = *window_;
    // Placed before it is shown, so that the window manager takes the place as given.
    window.LoadForm();
    window.Move((platform::screen().width - window.Width()) / 2,
                (platform::screen().height - window.Height()) / 2, window.Width(), window.Height());
    window.Show();
    window.ProgressBar1.set_Max(kBarMax);
}

void Form2Progress::bring_to_front() {
    if (!window_) return;
    window_->SetFocus();
    window_->Show();
}

// The caption first: the bar's move draws the window, which must show the two together. A
// caption under an unmoved bar is drawn by the refresh.
void Form2Progress::show(int bar, const std::string& caption) {
    if (!window_) return;
    window_->Label1.set_Caption(caption);
    window_->ProgressBar1.set_Value(bar);
    window_->Refresh();
}

void Form2Progress::close() {
    if (!window_) return;
    window_->UnloadForm(forms::kUnloadFromCode);
    window_.reset();
}

}  // namespace reports
