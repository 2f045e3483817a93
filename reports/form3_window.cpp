#include "reports/form3_window.h"

#include "reports/form3.h"

namespace reports {

namespace {

// A dialog that unloads itself from its own handler (its save) is freed only at the next
// opening, after that handler has returned.
Form3* current = nullptr;
Form3* retired = nullptr;

}  // namespace

Form3* save_dialog() {
    return current != nullptr && current->Loaded() ? current : nullptr;
}

Form3& load_save_dialog(const SaveDialogLinks& main) {
    if (Form3* loaded = save_dialog()) return *loaded;
    delete retired;
    retired = current;
    current = new Form3(main);
    current->LoadForm();
    return *current;
}

void discard_save_dialogs() {
    if (current != nullptr && current->Loaded()) current->UnloadForm(forms::kUnloadFromCode);
    delete current;
    delete retired;
    current = nullptr;
    retired = nullptr;
}

}  // namespace reports
