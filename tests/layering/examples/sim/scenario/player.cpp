// Keeps the rules: the scenario player runs the main window.
#include "app/form1.h"
