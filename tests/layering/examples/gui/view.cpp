// Keeps the rules: Qt in the front end.
#include <QWidget>
