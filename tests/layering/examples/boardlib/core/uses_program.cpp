// Breaks a rule: the board library includes a part of the program.
#include "platform/fs.h"
