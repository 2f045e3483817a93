// Breaks a rule: the workbook model reaches up to the board library.
#include "boardlib/api/kelvra.h"
