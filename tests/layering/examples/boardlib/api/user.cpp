// Keeps the rules: the board library includes itself and the system.
#include "boardlib/api/kelvra.h"
#include <stdint.h>
