// Form1: the start-up slideshow of help pictures.

#include "app/form1.h"
#include "sync/help_slideshow.h"

namespace app {

void Form1::show_splash() {
    zsync::start_startup_slideshow();
}

}  // namespace app
