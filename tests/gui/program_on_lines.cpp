/*
 * Runs the program's form against three pseudo-terminals, with the test in the place of the
 * boards. SetUp() builds the runtime, the signal handling and the shell but no form; a test then
 * calls load_for_the_end() for a reduced window or start_up() for the full one. What the program
 * sends is read through line() and gathered by heard(), board by board. TearDown() closes the
 * windows before it frees the form, the shell and the runtime.
 */
#include "tests/gui/program_on_lines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <map>
#include <span>

#include "link/link_word.h"
#include "sync/help_window.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/virtual_serial_port.h"

namespace gui_test {

namespace {

constexpr int kStartUpMs = 5000;

std::size_t index_of(zlink::Board of) {
    return of == zlink::Board::Wave ? 0 : of == zlink::Board::Volt ? 1 : 2;
}

}  // namespace

void ProgramOnLines::SetUp() {
    ensure_application();
    ASSERT_TRUE(wave.ok() && volt.ok() && cur.ok());
    runtime = std::make_unique<gui::QtRuntime>(std::map<int, std::string>{
        {3, wave.slave_path()}, {2, volt.slave_path()}, {4, cur.slave_path()}});
    platform::set_runtime(runtime.get());
    termination = std::make_unique<platform::TerminationSignals>();
    ASSERT_TRUE(termination->installed());
    shell = std::make_unique<gui::AppShell>(*runtime);
    // As the program does: a termination signal ends it from outside.
    close_on_signal = std::make_unique<gui::CloseOnSignal>(*termination, [this] {
        if (form) shell->end_from_outside(*form);
    });
}

// gtest runs this even when an assertion ended SetUp() early, hence the check on shell. The
// harness's own runtime is put back before this one is freed, or the platform would keep a pointer
// to a dead object.
void ProgramOnLines::TearDown() {
    box_answerer_.reset();
    if (shell) shell->close_all();
    close_on_signal.reset();
    zsync::discard_help_windows();
    form.reset();
    shell.reset();
    termination.reset();
    platform::set_runtime(&rt);
    runtime.reset();
}

// Load has to be emptied before the form is shown; the few start-up steps still needed are then
// called by hand, and ports_open and io_mode are set directly.
void ProgramOnLines::load_for_the_end() {
    form = make_form();
    form->Load = [] {};
    form->fill_entry_lists();  // what the stop handlers look at
    form->set_up_status_bar();
    form->open_serial_ports();
    form->ports_open = 1;
    form->Show();
    ASSERT_TRUE(shell->start(*form));
    form->io_mode = 1;
}

void ProgramOnLines::start_up() {
    form = make_form();
    ASSERT_TRUE(shell->start(*form));
    ASSERT_TRUE(wait_until(
        [&] {
            for (float word : heard(zlink::Board::Cur)) {
                if (word == zlink::CUR_QUERY_MODEL) return true;
            }
            return false;
        },
        kStartUpMs))
        << "no identity query";
    ASSERT_TRUE(cur.write(test_support::words_to_bytes(
        {zlink::CUR_MODEL_REPLY, static_cast<float>(zlink::MODEL_FULL)})));
    ASSERT_TRUE(wait_until([&] { return form->yjbm == zlink::MODEL_FULL; }, kStartUpMs))
        << "the identity reply was not taken";
}

test_support::PtyMaster& ProgramOnLines::line(zlink::Board of) {
    return of == zlink::Board::Wave ? wave : of == zlink::Board::Volt ? volt : cur;
}

// A read may end inside a word, so the leftover bytes wait in pending_ for the next call: with
// kWordBytes at 4, ten bytes give two words and keep two bytes. The returned list grows with later
// calls for the same board.
const std::vector<float>& ProgramOnLines::heard(zlink::Board of) {
    const std::size_t i = index_of(of);
    const test_support::PtyMaster::Bytes bytes = line(of).read_available();
    pending_[i].insert(pending_[i].end(), bytes.begin(), bytes.end());
    std::size_t at = 0;
    for (; at + zlink::kWordBytes <= pending_[i].size(); at += zlink::kWordBytes) {
        heard_[i].push_back(zlink::decode_word(std::span<const std::uint8_t, zlink::kWordBytes>(
            pending_[i].data() + at, zlink::kWordBytes)));
    }
    pending_[i].erase(pending_[i].begin(), pending_[i].begin() + static_cast<long>(at));
    return heard_[i];
}

void ProgramOnLines::answer_every_box() {
    box_answerer_ = std::make_unique<QObject>();
    auto* poll = new QTimer(box_answerer_.get());
    poll->setInterval(5);
    // The timer also fires inside a message box's own event loop, where the test's code is
    // blocked. The property keeps a box that is still active at the next tick from being recorded
    // twice.
    QObject::connect(poll, &QTimer::timeout, box_answerer_.get(), [this] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        boxes.push_back({box->text().toStdString(), box->windowTitle().toStdString(),
                         box->icon() == QMessageBox::Critical});
        QAbstractButton* first = nullptr;
        // The first button present in this order is clicked: a Yes/No box gets Yes, a Retry/Cancel
        // box Retry. A box with none of the four is recorded but stays open.
        for (QMessageBox::StandardButton b :
             {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Abort, QMessageBox::Retry}) {
            if ((first = box->button(b)) != nullptr) break;
        }
        if (first != nullptr) first->click();
    });
    poll->start();
}

}  // namespace gui_test
