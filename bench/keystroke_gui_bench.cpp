// Cost of one keystroke in a stored entry box as the operator meets it: the key event on the
// main window's CT name box, the box's repaint, and its Change handler, which stores the text
// as a settings pair in "Autoflag.ini" (the flag "1", then the value). Beside each keystroke,
// the anchor: the same key on a bare Qt entry box whose change writes the bytes the program's
// keystroke left in its file to a new file, flushes it to the disk (fdatasync, as the program's
// write does) and renames it over the last one, in the same folder: what Qt and the disk cost
// without the program's handler, reading, parsing and encoding. The two take turns, key by key.
// Types a 20-character CT name, 20 times over, into a settings file that holds every stored
// entry, and prints the time per keystroke of both (wall time: the flush waits for the disk),
// and the processor time of each, which the disk does not hide.
// Usage: keystroke_bench   (the files go to a new folder under the system's temporary folder,
// TMPDIR chooses its disk; the windows to an X server of the bench's own unless
// QT_QPA_PLATFORM names the screen). A text that was not stored ends it with status 1 and no
// figure.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/modules.h"
#include "bench/stored_settings.h"
#include "bench/x_server.h"
#include "gui/app_shell.h"
#include "gui/program.h"
#include "gui/qt_runtime.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"
#include "tests/support/program/program_harness.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 20;
// What a keystroke should cost at most, over the bare entry box's.
constexpr double kGoalOverBare = 1.1;
constexpr const char* kName = "LMZJ1-0.5 600-5 0.2S";  // 20 characters, none a name refuses

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The anchor's write: `bytes` written to a new file beside `file`, flushed to the disk and
// renamed over `file`; false when a step failed.
bool write_flush_rename(const fs::path& file, const std::string& bytes) {
    const fs::path temp = file.string() + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && written && ::rename(temp.c_str(), file.c_str()) == 0;
}

double process_cpu_us() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Keystroke {
    double wall_us, cpu_us;
};

// One key typed into `box` as the operator's keyboard gives it, and what it left to the screen
// repainted; its wall and processor time in microseconds.
Keystroke type_key(QLineEdit& box, char c) {
    const QString text(QChar::fromLatin1(c));
    const int key = c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : QChar::fromLatin1(c).unicode();
    const double cpu_start = process_cpu_us();
    const auto start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&box, &release);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return {std::chrono::duration<double, std::micro>(Clock::now() - start).count(),
            process_cpu_us() - cpu_start};
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "keystroke_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The main window on the Qt runtime in a program folder of its own, its settings file as an
// operator's session leaves it and its entries stored as they change.
class WindowOnScreen : public test_support::ProgramHarness {
  public:
    void TestBody() override {}
    fs::path settings_path() const { return ini_path(); }
    // Empties the name box as the program does, through its text (its handler runs).
    void clear_name_box() {
        form->Text10.set_Text("");
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // The CT name box, on its page shown; nullptr when the window has none.
    QLineEdit* show_name_box() {
        QApplication::setQuitOnLastWindowClosed(false);
        gui::set_up_look();
        platform::set_runtime(&runtime_);
        shell_ = std::make_unique<gui::AppShell>(runtime_);
        form = make_form();
        form->Load = [] {};
        form->fill_entry_lists();
        form->place_window();
        app::set_app_path();
        bench::store_every_entry(settings::SettingsFile(ini_path()));
        form->settings_state.settings_writable = true;
        form->Show();
        gui::FormView* view = shell_->view(*form);
        if (view == nullptr) return nullptr;
        for (int tab = 0; tab < form->SSTab1.Tabs(); ++tab) {
            form->SSTab1.set_Tab(tab);
            auto* box = qobject_cast<QLineEdit*>(view->widget(form->Text10));
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            if (box != nullptr && box->isVisible()) return box;
        }
        return nullptr;
    }
    ~WindowOnScreen() override {
        if (shell_) shell_->close_all();
        form.reset();
        shell_.reset();
        platform::set_runtime(&rt);
    }

  private:
    gui::QtRuntime runtime_;
    std::unique_ptr<gui::AppShell> shell_;
};

struct Figures {
    double mean, median, p95, max;
};

Figures figures_of(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros) sum += m;
    return {sum / static_cast<double>(micros.size()), micros[micros.size() / 2],
            micros[micros.size() * 95 / 100], micros.back()};
}

void print(const char* what, const Figures& f) {
    std::printf("%-26s mean %7.1f us, median %7.1f us, 95th percentile %7.1f us, max %7.1f us\n",
                what, f.mean, f.median, f.p95, f.max);
}

}  // namespace

int main() {
    const bench::BenchScreen screen("keystroke_bench");
    application();
    WindowOnScreen harness;
    QLineEdit* program_box = harness.show_name_box();
    if (program_box == nullptr) {
        std::fprintf(stderr, "keystroke_bench: the main window shows no CT name box; no figure\n");
        return 1;
    }
    const fs::path file = harness.settings_path();
    const fs::path bare_file = file.parent_path() / "bare.ini";

    // The anchor: a bare entry box in a window of its own, writing what it is handed.
    std::string bytes_to_write;
    bool anchored = true;
    QLineEdit bare_box;
    bare_box.resize(program_box->size());
    QObject::connect(&bare_box, &QLineEdit::textChanged,
                     [&] { anchored = write_flush_rename(bare_file, bytes_to_write) && anchored; });
    bare_box.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

    std::vector<double> micros, bare_micros, cpu_micros, bare_cpu_micros;
    const std::string name = kName;
    for (int round = 0; round < kRounds; ++round) {
        harness.clear_name_box();
        bare_box.clear();
        for (const char c : name) {
            const Keystroke k = type_key(*program_box, c);
            bytes_to_write = bytes_of(file);
            const Keystroke b = type_key(bare_box, c);
            micros.push_back(k.wall_us);
            cpu_micros.push_back(k.cpu_us);
            bare_micros.push_back(b.wall_us);
            bare_cpu_micros.push_back(b.cpu_us);
        }
    }
    const settings::SettingsFile settings_file(file);
    const bool stored = settings_file.read(settings::pairs::ct_name.value_section,
                                           settings::pairs::ct_name.key) == name;
    // Writes that failed (a folder without write access, a full disk) cost no time worth
    // printing: no figure then.
    if (!stored || !anchored || bare_box.text().toStdString() != name) {
        std::fprintf(stderr, "keystroke_bench: the typed text was not stored in %s; no figure\n",
                     file.c_str());
        return 1;
    }
    std::printf(
        "on %s: %zu keystrokes (%d rounds of a 20-character CT name), settings file of %ju "
        "bytes\n",
        screen.platform().c_str(), micros.size(), kRounds, fs::file_size(file));
    const Figures k = figures_of(micros);
    const Figures b = figures_of(bare_micros);
    print("per keystroke:", k);
    print("bare entry box, same write:", b);
    std::printf("keystroke over the bare entry box: %.2f x (medians; goal: at most %.2f x)\n",
                k.median / b.median, kGoalOverBare);
    // The processor's share, which the disk's flush does not hide: what the program adds.
    const Figures kc = figures_of(cpu_micros);
    const Figures bc = figures_of(bare_cpu_micros);
    std::printf("processor time per keystroke (medians): %.1f us, bare entry box %.1f us\n",
                kc.median, bc.median);
    return 0;
}
