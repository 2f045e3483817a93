// Form1: small window helpers (shell open, key states).

#include "app/form1.h"
#include "platform/key_state.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

namespace {
constexpr int kInvalidCall = 5;
constexpr int kVirtualKeyCapsLock = 0x14;
constexpr int kVirtualKeyNumLock = 0x90;
constexpr int kVirtualKeyF2 = 0x71;
constexpr int kVirtualKeyF3 = 0x72;
}  // namespace

void Form1::ShellEx(const std::string& path) {
    if (path.rfind('\\') == std::string::npos) vb::raise(kInvalidCall);
    // The working folder matters to a program started this way; opening a document through
    // the runtime starts it in its own folder, and what the shell answers is not looked at.
    platform::runtime().open_document(path);
}

bool Form1::CapsLock() const {
    return platform::key_state(kVirtualKeyCapsLock);
}
bool Form1::NumLock() const {
    return platform::key_state(kVirtualKeyNumLock);
}
bool Form1::F2() const {
    return platform::key_state(kVirtualKeyF2);
}
bool Form1::F3() const {
    return platform::key_state(kVirtualKeyF3);
}

}  // namespace app
