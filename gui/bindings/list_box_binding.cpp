#include "gui/bindings/list_box_binding.h"

#include "gui/qt_text.h"

namespace gui {

ListBoxBinding::ListBoxBinding(FormView& view, forms::ListBox& list, QWidget* parent)
    : ControlBinding(view, list, new QListWidget(parent)), list_(list) {
    widget_ = static_cast<QListWidget*>(widget());
    widget_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(widget_, &QListWidget::currentRowChanged, widget_, [this](int row) {
        list_.user_select(row);
        resync(forms::Prop::ListIndex);
    });
}

void ListBoxBinding::show_specific(forms::Prop p) {
    if (p == forms::Prop::List) {
        QStringList items;
        for (const std::string& item : list_.items()) items << from_utf8(item);
        QStringList shown;
        for (int i = 0; i < widget_->count(); ++i) shown << widget_->item(i)->text();
        if (shown != items) {
            widget_->clear();
            widget_->addItems(items);
        }
    }
    if (p == forms::Prop::List || p == forms::Prop::ListIndex) {
        if (widget_->currentRow() != list_.ListIndex()) widget_->setCurrentRow(list_.ListIndex());
    }
}

}  // namespace gui
