// Keeps the rules: the board library includes itself and the system.
#include <stdint.h>

#include "boardlib/api/kelvra.h"
