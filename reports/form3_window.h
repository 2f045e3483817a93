#pragma once
// The report-save dialog's life: created when a "保存报告" button opens it, unloaded when it
// saves or is closed; the next opening creates a new one.

namespace reports {

class Form3;
struct SaveDialogLinks;

// The loaded dialog, or nullptr.
Form3* save_dialog();

// The loaded dialog, created and loaded (its load steps run) when there is none.
Form3& load_save_dialog(const SaveDialogLinks& main);

// Unloads and frees every dialog (the end of the main window); not from inside a handler of
// the dialog.
void discard_save_dialogs();

}  // namespace reports
