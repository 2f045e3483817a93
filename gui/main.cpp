// zemtest: the operator's program.

#include <QApplication>

#include "gui/program.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zemtest"));
    return gui::run_program();
}
