#pragma once
// Qt's own texts (the buttons of message boxes, the file and folder choosers) in Chinese, as
// the rest of the program speaks.

namespace gui {

// Installs Qt's Chinese translations into the running application, once; false when the
// translation files are not installed (Qt's texts then stay English).
bool load_qt_translations();

}  // namespace gui
