#include "gui/boxes_at_the_end.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <vector>

namespace gui {

void close_open_boxes() {
    std::vector<QPointer<QDialog>> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible() && dialog->isModal())
            open.emplace_back(dialog);
    }
    for (const QPointer<QDialog>& dialog : open) {
        if (!dialog) continue;  // went with one closed before it
        if (auto* box = qobject_cast<QMessageBox*>(dialog.data())) {
            for (const QMessageBox::StandardButton safe :
                 {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Ok}) {
                if (QAbstractButton* button = box->button(safe)) {
                    button->click();
                    break;
                }
            }
        }
        if (dialog && dialog->isVisible()) dialog->reject();
    }
}

}  // namespace gui
