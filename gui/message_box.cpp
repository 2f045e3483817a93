#include "gui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <utility>
#include <vector>

namespace gui {

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;

struct ButtonChoice {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
    const char* caption;  // as the Chinese system shows it
};

std::vector<ButtonChoice> choices_for(MsgButtons buttons) {
    const ButtonChoice ok{QMessageBox::Ok, MsgAnswer::OK, "确定"};
    const ButtonChoice cancel{QMessageBox::Cancel, MsgAnswer::Cancel, "取消"};
    const ButtonChoice abort{QMessageBox::Abort, MsgAnswer::Abort, "中止"};
    const ButtonChoice retry{QMessageBox::Retry, MsgAnswer::Retry, "重试"};
    const ButtonChoice ignore{QMessageBox::Ignore, MsgAnswer::Ignore, "忽略"};
    const ButtonChoice yes{QMessageBox::Yes, MsgAnswer::Yes, "是"};
    const ButtonChoice no{QMessageBox::No, MsgAnswer::No, "否"};
    switch (buttons) {
        case MsgButtons::OKCancel:
            return {ok, cancel};
        case MsgButtons::AbortRetryIgnore:
            return {abort, retry, ignore};
        case MsgButtons::YesNoCancel:
            return {yes, no, cancel};
        case MsgButtons::YesNo:
            return {yes, no};
        case MsgButtons::RetryCancel:
            return {retry, cancel};
        case MsgButtons::OK:
            break;
    }
    return {ok};
}

QMessageBox::Icon qt_icon(platform::MsgIcon icon) {
    switch (icon) {
        case platform::MsgIcon::Critical:
            return QMessageBox::Critical;
        case platform::MsgIcon::Question:
            return QMessageBox::Question;
        case platform::MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case platform::MsgIcon::Information:
            return QMessageBox::Information;
        case platform::MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void fit_title(QMessageBox& box) {
    // The title bar is drawn by the window manager in about the application's font; a spacer
    // across the box's grid is the width that the box's own layout then keeps.
    const QFontMetrics metrics(QApplication::font());
    const int needed = metrics.horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

MsgAnswer run_message_box(QWidget* parent, const QString& text, MsgButtons buttons,
                          platform::MsgIcon icon, const QString& title) {
    const std::vector<ButtonChoice> choices = choices_for(buttons);
    QMessageBox box(qt_icon(icon), title, text, QMessageBox::NoButton, parent);
    // Above its owner, also when that window stays on top of the others (the sync window).
    if (parent != nullptr && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    for (const ButtonChoice& choice : choices) {
        box.addButton(choice.button)->setText(QString::fromUtf8(choice.caption));
    }
    box.setDefaultButton(choices.front().button);
    fit_title(box);
    box.exec();

    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const ButtonChoice& choice : choices) {
        if (choice.button == clicked) return choice.answer;
    }
    // Closed without a button: the cancel button's answer where there is one, else the only one.
    for (const ButtonChoice& choice : choices) {
        if (choice.answer == MsgAnswer::Cancel) return MsgAnswer::Cancel;
    }
    return choices.size() == 1 ? choices.front().answer : choices.back().answer;
}

}  // namespace gui
