// The file and folder choosers as the operator meets them: Qt's own dialog, in Chinese, open in
// the folder the program starts them in (ZEM_DIALOG_SCREENSHOTS names a folder to keep a
// picture of each).

#include "gui/file_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/gui/gui_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

bool has_chinese(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    }
    return false;
}

// The texts of the dialog's buttons and labels that are Qt's own (not the program's title).
QStringList qt_texts(QWidget& dialog) {
    QStringList texts;
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        if (b->isVisible() && !b->text().isEmpty()) texts << b->text();
    }
    for (const QLabel* l : dialog.findChildren<QLabel*>()) {
        if (l->isVisible() && !l->text().isEmpty()) texts << l->text();
    }
    return texts;
}

TEST(FileDialogs, ChoosersSpeakChineseAndOpenWhereTheyAreStarted) {
    gui_test::ensure_application();
    test_support::TempFolder folder;
    const std::filesystem::path reports = folder.path() / "CT报告" / "Excel_Files";
    std::filesystem::create_directories(reports);
    const QString start = QString::fromStdString(reports.string());
    const char* keep = std::getenv("ZEM_DIALOG_SCREENSHOTS");

    const struct {
        const char* what;
        QString (*ask)(const QString& start);
    } choosers[] = {
        {"folder",
         [](const QString& at) {
             return gui::ask_folder(nullptr, QStringLiteral("选择文件夹..."), at);
         }},
        {"file",
         [](const QString& at) {
             return gui::ask_open_file(nullptr, QStringLiteral("请选择需要查看的  CT报告"), at,
                                       QStringLiteral("*.xlsx (*.xlsx)"));
         }},
    };
    for (const auto& c : choosers) {
        SCOPED_TRACE(c.what);
        bool seen = false;
        gui_test::when_modal_opens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                modal->close();
                return;
            }
            seen = true;
            gui_test::wait_until([] { return false; }, 100);
            if (keep != nullptr) {
                gui_test::save_screen(*dialog, std::filesystem::path(keep) /
                                                   (std::string("chooser_") + c.what + ".png"));
            }
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(start).canonicalPath());
            const QStringList texts = qt_texts(*dialog);
            int chinese = 0;
            for (const QString& t : texts) chinese += has_chinese(t) ? 1 : 0;
            // Every button and label: "查看:", "文件名称:", "打开", "取消" ...
            EXPECT_GE(chinese, 3) << texts.join(QStringLiteral(" | ")).toStdString();
            dialog->reject();
        });
        EXPECT_EQ(c.ask(start), QString());
        EXPECT_TRUE(seen);
    }
}

// A viewer whose own report folder does not exist yet opens in the nearest folder above it
// that does (its report root), not in the folder a chooser visited last: after the CT viewer in
// "CT报告/Excel_Files", the PT viewer of a set that saved no PT workbook opens in "PT报告".
TEST(FileDialogs, AMissingFolderOpensItsNearestExistingParent) {
    gui_test::ensure_application();
    test_support::TempFolder folder;
    const std::filesystem::path ct_books = folder.path() / "CT报告" / "Excel_Files";
    const std::filesystem::path pt_root = folder.path() / "PT报告";
    std::filesystem::create_directories(ct_books);
    std::filesystem::create_directories(pt_root);
    const struct {
        QString start;
        QString opens_in;
    } viewers[] = {
        {QString::fromStdString(ct_books.string()), QString::fromStdString(ct_books.string())},
        {QString::fromStdString((pt_root / "Excel_Files").string()) + "/",
         QString::fromStdString(pt_root.string())},
        {QString::fromStdString((pt_root / "Excel_Files" / "2024-05-06").string()),
         QString::fromStdString(pt_root.string())},
    };
    for (const auto& v : viewers) {
        SCOPED_TRACE(v.start.toStdString());
        QString opened;
        gui_test::when_modal_opens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog != nullptr) opened = QDir(dialog->directory()).canonicalPath();
            modal->close();
        });
        EXPECT_EQ(gui::ask_open_file(nullptr, QStringLiteral("请选择需要查看的  PT报告"), v.start,
                                     QStringLiteral("*.xlsx (*.xlsx)")),
                  QString());
        EXPECT_EQ(opened, QDir(v.opens_in).canonicalPath());
    }
}

}  // namespace
