// The whole program's start-up, as gui/main.cpp runs it, timed to the moments its main window
// became viewable and was first painted (see first_paint_probe.h); started by startup_bench in
// a program folder of its own.

#include <QApplication>

#include "bench/first_paint_probe.h"
#include "gui/program.h"

int main(int argc, char** argv) {
    return bench::run_probed(argc, argv, [] {
        QApplication::setApplicationName(QStringLiteral("zemtest"));
        return gui::run_program();
    });
}
