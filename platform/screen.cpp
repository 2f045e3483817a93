#include "platform/screen.h"

namespace platform {

ScreenSize& screen() {
    static ScreenSize size;
    return size;
}

}  // namespace platform
