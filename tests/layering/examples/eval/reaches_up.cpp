// Breaks a rule: the evaluation reaches up to the front end.
#include "gui/form_view.h"
