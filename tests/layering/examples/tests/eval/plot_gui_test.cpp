// Keeps the rules: a front-end test beside the tests of its subsystem.
#include <QImage>
