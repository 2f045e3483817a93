#pragma once
// Qt for the front-end tests: one offscreen application for the whole test program, waiting
// for events with a bound, and screenshots.

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gui_test {

// Creates the offscreen QApplication on first use.
void ensure_application();

// Runs the Qt loop until `done` holds or `timeout_ms` has passed; returns `done()`.
bool wait_until(const std::function<bool()>& done, int timeout_ms = 2000);

// Runs `action` from the Qt loop as soon as a modal widget is open (a message box or a modal
// form), with that widget.
void when_modal_opens(std::function<void(QWidget*)> action, int timeout_ms = 2000);

// Lets the queued updates and the paints they ask for run.
void settle();

// What the window's backing store holds where `widget` is: its pixels as painted so far.
QImage on_screen(QWidget& widget);

// Saves what the widget shows as a PNG file; false when it cannot be written.
bool save_screenshot(QWidget& widget, const std::filesystem::path& file);

// On a real display (a test run under an X server with a window manager) the whole screen, with
// the window's frame and any open list or dialog; offscreen what the widget shows.
bool save_screen(QWidget& widget, const std::filesystem::path& file);

// The paint events a widget receives from its making to its end: the rectangle each asks for
// and, for an entry box, the text it then shows.
class PaintsSeen : public QObject {
  public:
    explicit PaintsSeen(QWidget& widget);
    ~PaintsSeen() override;
    PaintsSeen(const PaintsSeen&) = delete;
    PaintsSeen& operator=(const PaintsSeen&) = delete;

    int count() const { return static_cast<int>(rects.size()); }
    std::vector<QRect> rects;
    std::vector<std::string> texts;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* widget_;
};

}  // namespace gui_test
