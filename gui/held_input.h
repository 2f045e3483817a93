#pragma once
// The operator's input that comes while the program is busy: inside a link pause or between two
// events that were already waiting. It is taken off the Qt queue and put into the gate as
// operator events, described well enough for a pause to recognise a stop (the clicked control,
// the released key), and reaches its window only when the gate delivers it: after the handler
// that is busy now, and ahead of board words that were already queued.

#include <QObject>

#include "platform/event_gate.h"

class QEvent;
class QWindow;

namespace gui {

class HeldInput : public QObject {
  public:
    explicit HeldInput(platform::EventGate& gate);
    ~HeldInput() override;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

    // Lets Qt bring in what waits (timer ticks, serial notices, window updates, the operator's
    // input) while the operator's input is held as above. Runs no program code by itself: the
    // callbacks only post to the gate, which is closed while this runs.
    void collect();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    platform::EventGate& gate_;
    bool holding_ = false;
};

// What a window's input event is, as the program's controls see it.
platform::OperatorInput describe_input(QWindow& window, const QEvent& event);

// How many held inputs the gate is handing to their windows now, one inside the other. The
// gate may do so inside an operator's event that a form view is still forwarding to a widget
// (a button's click handler, cut short in its pause, ends and the gate delivers what waits):
// such an input is new operator input for the view, not the forwarded event itself.
int held_input_depth();

}  // namespace gui
