// Keeps the rules: the form model includes the layers below it.
#include "platform/fs.h"
#include "vb/vb.h"
