// Keeps the rules: a file of the main window.
#include "app/form1.h"
