// Breaks a rule: Qt below the front end.
#include <QString>
