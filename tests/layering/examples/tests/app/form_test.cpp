// Keeps the rules: tests drive the main window.
#include "app/form1.h"
