#pragma once
// The front end on an X server of the test program's own, and real input sent to it by xdotool
// from a process of its own (XTest events, as the window system brings the operator's).

#include <sys/types.h>

#include <string>
#include <vector>

namespace gui_test {

// How long a wait on the X server or on xdotool may take.
inline constexpr int kRealInputWaitMs = 5000;

// Why the window cannot be shown on an X server of the program's own, or "" once DISPLAY and
// QT_QPA_PLATFORM name it (before the application exists). The server is kept for the whole
// test program and ends with it (its last client gone).
const std::string& screen_problem();

// xdotool started with `args`, not waited for: the program's loop runs meanwhile.
class XdotoolRun {
  public:
    explicit XdotoolRun(std::vector<std::string> args);
    ~XdotoolRun();
    XdotoolRun(const XdotoolRun&) = delete;
    XdotoolRun& operator=(const XdotoolRun&) = delete;

    bool started() const { return pid_ != 0; }
    // Waits for it with the Qt loop running; whether it ended within `ms`.
    bool ended(int ms);

  private:
    pid_t pid_ = 0;
};

// xdotool run with `args` to its end, the Qt loop running meanwhile; whether it ran.
bool run_xdotool(std::vector<std::string> args);

}  // namespace gui_test
