#include "gui/close_on_signal.h"

#include <QSocketNotifier>

#include "platform/termination_signals.h"

namespace gui {

CloseOnSignal::CloseOnSignal(platform::TerminationSignals& signals,
                             std::function<void()> close_main_window)
    : signals_(signals), close_(std::move(close_main_window)) {
    if (signals_.fd() < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signals_.fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        if (signals_.take() != 0 && close_) close_();
    });
}

CloseOnSignal::~CloseOnSignal() = default;

}  // namespace gui
