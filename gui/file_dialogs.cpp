#include "gui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace gui {

namespace {

// `folder` when it exists, else the nearest folder above it that does (empty for an empty
// start). A report folder that no save has made yet opens at its root, never in whatever folder
// a chooser last visited.
QString nearest_existing_folder(const QString& folder) {
    if (folder.isEmpty()) return {};
    QString path = QDir::cleanPath(folder);
    while (!QDir(path).exists()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path) return {};
        path = parent;
    }
    return path;
}

// Qt's own chooser, not the desktop's: it speaks the program's language (Qt's translations)
// and looks the same on every set. It opens in `start`, or in the nearest folder above it that
// exists.
QString run_chooser(QFileDialog& dialog, const QString& start) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QString folder = nearest_existing_folder(start);
    if (!folder.isEmpty()) dialog.setDirectory(folder);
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
