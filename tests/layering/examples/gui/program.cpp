// Keeps the rules: the program's entry builds the main window.
#include "app/form1.h"
