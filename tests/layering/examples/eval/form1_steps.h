// Keeps the rules: a file of the main window in a bottom-layer folder.
#include "app/form1.h"
