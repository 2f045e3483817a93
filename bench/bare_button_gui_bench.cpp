// The anchor of eval_bench's evaluation click (eval_window_gui_bench.cpp): a bare Qt push button
// in a window of its own, in a process of its own, so that its figure carries none of the main
// window's timers and repaints. eval_bench starts it, clicks it through the X server as it
// clicks the evaluation button, and asks it for its processor time per click.
// Usage: bare_button_bench WIDTH HEIGHT X Y CAPTION FONT_FAMILY
// It says on standard output, a line each: "shown CX CY" (the button's centre on the screen)
// once the button is painted, "pressed" and "clicked" when it is; it takes on standard input
// "start" (answered "started"), which begins a count of the process's processor time over all
// its threads, and "stop", answered "cpu MICROSECONDS" since the start. It ends when its input
// ends.

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

double process_cpu_us() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Tells "shown" once the button was first painted.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QPushButton& button) : button_(button) { button.installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &button_ && event->type() == QEvent::Paint && !told_) {
            told_ = true;
            const QPoint centre = button_.mapToGlobal(button_.rect().center());
            say("shown " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
        }
        return false;
    }

  private:
    QPushButton& button_;
    bool told_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: bare_button_bench WIDTH HEIGHT X Y CAPTION FONT_FAMILY\n");
        return 2;
    }
    QApplication app(argc, argv);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    QFont font(QString::fromLocal8Bit(argv[6]));
    font.setPixelSize(12);
    QApplication::setFont(font);

    QPushButton button(QString::fromLocal8Bit(argv[5]));
    button.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    button.move(std::atoi(argv[3]), std::atoi(argv[4]));
    QObject::connect(&button, &QPushButton::pressed, [] { say("pressed"); });
    QObject::connect(&button, &QPushButton::clicked, [] { say("clicked"); });
    const FirstPaint first_paint(button);

    double started = 0;
    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QApplication::quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (command == "start") {
                started = process_cpu_us();
                say("started");
            } else if (command == "stop") {
                char line[64];
                std::snprintf(line, sizeof line, "cpu %.1f", process_cpu_us() - started);
                say(line);
            }
        }
    });
    button.show();
    return QApplication::exec();
}
