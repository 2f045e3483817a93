// The anchor of the start-up bench: a bare Qt 6 window of the main window's shape (800x600,
// a tab strip of 8 pages, each with a table of 5 rows and 7 columns), shown as a program's
// first window. Prints when it became viewable and when it was first painted (see
// first_paint_probe.h); started by startup_bench.

#include <QApplication>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>

#include "bench/first_paint_probe.h"

int main(int argc, char** argv) {
    return bench::run_probed(argc, argv, [] {
        QTabWidget window;
        window.resize(800, 600);
        for (int page = 0; page < 8; ++page) {
            auto* table = new QTableWidget(5, 7);
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 7; ++c) {
                    table->setItem(r, c, new QTableWidgetItem(QString::number(r * 7 + c)));
                }
            }
            window.addTab(table, QStringLiteral("Page %1").arg(page + 1));
        }
        window.show();
        return QApplication::exec();
    });
}
