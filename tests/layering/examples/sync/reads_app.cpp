// Breaks a rule: a subsystem file that is not the main window's reads app/.
#include "app/modules.h"
