// Breaks a rule: a front-end file other than the program's entry reads app/.
#include "app/form1.h"
