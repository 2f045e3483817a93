// Breaks a rule: the board simulators do not drive the main window.
#include "app/form1.h"
