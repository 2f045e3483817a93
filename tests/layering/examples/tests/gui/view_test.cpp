// Keeps the rules: a front-end test.
#include <QLabel>
