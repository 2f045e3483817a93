#include "gui/file_dialogs.h"

#include <QFileDialog>

namespace gui {

QString ask_open_file(QWidget* parent, const QString& title, const QString& initial_dir,
                      const QString& filters) {
    return QFileDialog::getOpenFileName(parent, title, initial_dir, filters);
}

QString ask_folder(QWidget* parent, const QString& title, const QString& start_folder) {
    return QFileDialog::getExistingDirectory(parent, title, start_folder);
}

}  // namespace gui
