// Breaks a rule: Qt in a test that is not a front-end test.
#include <QtCore/QTimer>
