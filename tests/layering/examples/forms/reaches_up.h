// Breaks a rule: the form model reaches up to a subsystem.
#include "settings/settings_file.h"
