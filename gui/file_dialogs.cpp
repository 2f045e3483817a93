#include "gui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace gui {

namespace {

// Qt's own chooser, not the desktop's: it speaks the program's language (Qt's translations)
// and looks the same on every set. It opens in `start` when that folder exists.
QString run_chooser(QFileDialog& dialog, const QString& start) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!start.isEmpty() && QDir(start).exists()) dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

}  // namespace

QString ask_open_file(QWidget* parent, const QString& title, const QString& initial_dir,
                      const QString& filters) {
    QFileDialog dialog(parent, title, QString(), filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return run_chooser(dialog, initial_dir);
}

QString ask_folder(QWidget* parent, const QString& title, const QString& start_folder) {
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return run_chooser(dialog, start_folder);
}

}  // namespace gui
