#pragma once
// A termination signal (platform/termination_signals.h) as the close of the main window: the
// Qt loop watches the signal pipe and asks for the close, which runs once the program is idle.

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {
class TerminationSignals;
}

namespace gui {

class CloseOnSignal {
  public:
    CloseOnSignal(platform::TerminationSignals& signals, std::function<void()> close_main_window);
    ~CloseOnSignal();
    CloseOnSignal(const CloseOnSignal&) = delete;
    CloseOnSignal& operator=(const CloseOnSignal&) = delete;

  private:
    platform::TerminationSignals& signals_;
    std::function<void()> close_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace gui
