#include "forms/serial_control.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/errors.h"
#include "platform/runtime.h"

namespace forms {

namespace {
// A word's bytes may lie this many byte times apart on the line, and reach the program this much
// later one than the other: a USB serial adapter hands its bytes over every 16 ms by default,
// and the reader that stamps them may wait for the processor on a busy machine. Still far below
// the start's settling pause after a clearing (500 ms), before which no board sends its next
// word.
constexpr double kWordGapBytes = 4;
constexpr platform::Millis kHandOverLatencyMs = 100;
}  // namespace

platform::Millis word_gap_limit_ms(const platform::SerialSettings& settings) {
    const int bits_per_byte =
        1 + settings.data_bits + (settings.parity == 'n' ? 0 : 1) + settings.stop_bits;
    const double byte_ms = 1000.0 * bits_per_byte / std::max(settings.baud, 1);
    return static_cast<platform::Millis>(std::ceil(kWordGapBytes * byte_ms)) + kHandOverLatencyMs;
}

SerialControl::SerialControl(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {
    platform::SerialSettings::parse(settings_text_, settings_);
}

SerialControl::~SerialControl() {
    close();
}

void SerialControl::set_CommPort(int port) {
    if (port < 1 || port > 255) vb::raise(err::kInvalidPortNumber);
    if (PortOpen()) vb::raise(err::kPortAlreadyOpen);
    assign(comm_port_, port, Prop::PortSettings);
}

void SerialControl::set_Settings(const std::string& text) {
    platform::SerialSettings parsed;
    if (!platform::SerialSettings::parse(text, parsed)) vb::raise(err::kInvalidPropertyValue);
    settings_ = parsed;
    assign(settings_text_, text, Prop::PortSettings);
}

void SerialControl::set_InputMode(int mode) {
    if (mode != 0 && mode != 1) vb::raise(err::kInvalidPropertyValue);
    assign(input_mode_, mode, Prop::PortSettings);
}

void SerialControl::set_RThreshold(int n) {
    if (n < 0) vb::raise(err::kInvalidPropertyValue);
    assign(r_threshold_, n, Prop::PortSettings);
}

void SerialControl::set_InputLen(int n) {
    if (n < 0) vb::raise(err::kInvalidPropertyValue);
    assign(input_len_, n, Prop::PortSettings);
}

void SerialControl::set_PortOpen(bool open) {
    if (!open) {
        if (PortOpen()) {
            close();
            notify(Prop::PortOpen);
        }
        return;
    }
    if (PortOpen()) vb::raise(err::kPortAlreadyOpen);
    std::unique_ptr<platform::SerialDevice> device =
        platform::has_runtime() ? platform::runtime().open_serial(comm_port_, settings_) : nullptr;
    if (!device) vb::raise(err::kInvalidPortNumber);
    ++generation_;
    in_buffer_.clear();
    unjudged_.clear();
    counted_ = 0;
    comm_event_ = 0;
    lost_bytes_ = 0;
    device_ = std::move(device);
    device_->set_receiver([this](std::span<const std::uint8_t> bytes, platform::Millis arrived_ms) {
        receive(bytes, arrived_ms);
    });
    notify(Prop::PortOpen);
}

void SerialControl::close() {
    if (!device_) return;
    ++generation_;
    device_->set_receiver(nullptr);
    device_->close();
    device_.reset();
    in_buffer_.clear();
    unjudged_.clear();
    counted_ = 0;
}

void SerialControl::require_open() const {
    if (!PortOpen()) vb::raise(err::kPortNotOpen);
}

void SerialControl::Output(std::span<const std::uint8_t> bytes) {
    // Words to a board whose port is not open (it could not be opened at start-up, or the
    // program has closed it on its way out) are lost: a missing board must not end a test,
    // or the program, half-way with the output switched on.
    if (!PortOpen()) return;
    device_->write(bytes);
}

void SerialControl::Output(const std::string& text) {
    Output(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                         text.size()));
}

std::vector<std::uint8_t> SerialControl::Input() {
    require_open();
    const std::size_t n = input_len_ == 0
                              ? in_buffer_.size()
                              : std::min(in_buffer_.size(), static_cast<std::size_t>(input_len_));
    std::vector<std::uint8_t> out(in_buffer_.begin(), in_buffer_.begin() + static_cast<long>(n));
    in_buffer_.erase(in_buffer_.begin(), in_buffer_.begin() + static_cast<long>(n));
    return out;
}

int SerialControl::InBufferCount() const {
    require_open();
    return static_cast<int>(in_buffer_.size());
}

void SerialControl::set_InBufferCount(int n) {
    if (n != 0) vb::raise(err::kInvalidPropertyValue);
    if (!PortOpen()) return;  // a closed port holds nothing to empty
    // Everything that came before this moment is gone: what the device still holds (read in
    // and dropped here, never thrown away there, where a byte arriving meanwhile would go with
    // it), what the buffer holds, and the receive events already posted for it. Those events
    // would otherwise run ahead of other ports' events for words that arrive later.
    clear_input(nullptr);
}

void SerialControl::ClearInputKeeping(const WordFilter& keep) {
    require_open();
    clear_input(keep);
}

void SerialControl::clear_input(const WordFilter& keep) {
    // What came on the line and still waits with the device is read in first and filtered with
    // the buffer's own words. What comes after the read-in stays with the device for the next
    // read: nothing on its way is dropped, an alarm word least of all.
    CollectInput();
    if (!PortOpen()) return;  // the line went away while it was read
    // The buffer, then a word an earlier clearing still holds aside: the line's order.
    std::vector<std::uint8_t> held(in_buffer_.begin(), in_buffer_.end());
    held.insert(held.end(), unjudged_.begin(), unjudged_.end());
    std::vector<std::uint8_t> kept;
    const auto word = static_cast<std::size_t>(std::max(r_threshold_, 0));
    std::size_t at = 0;
    for (; word > 0 && at + word <= held.size(); at += word) {
        const std::span<const std::uint8_t> bytes(held.data() + at, word);
        if (keep && keep(bytes)) kept.insert(kept.end(), bytes.begin(), bytes.end());
    }
    drop_buffer();
    unjudged_.clear();
    if (!kept.empty()) take(kept);
    // The bytes of a word whose rest is still coming: dropping them alone would make its rest
    // the start of the next word, and every later word on the line would be read shifted.
    // Bytes that have sat alone longer than a word's bytes lie apart are no such word: stray
    // bytes that nothing completes, dropped with the rest.
    if (word > 0 && at < held.size() && at_line_pace(platform::runtime().now_ms())) {
        unjudged_.assign(held.begin() + static_cast<long>(at), held.end());
        unjudged_length_ = word;
        unjudged_filter_ = keep;
    }
}

void SerialControl::CollectInput() {
    if (PortOpen()) device_->collect_input();
}

void SerialControl::drop_buffer() {
    in_buffer_.clear();
    counted_ = 0;
    ++generation_;
}

int SerialControl::OutBufferCount() const {
    require_open();
    return static_cast<int>(device_->pending_output());
}

void SerialControl::set_OutBufferCount(int n) {
    if (n != 0) vb::raise(err::kInvalidPropertyValue);
    // Emptying the transmit queue would drop words the program has just written and relies
    // on being sent; the bytes stay with the device.
}

bool SerialControl::at_line_pace(platform::Millis ms) const {
    return ms - newest_byte_ms_ <= word_gap_limit_ms(settings_);
}

void SerialControl::receive(std::span<const std::uint8_t> bytes, platform::Millis arrived_ms) {
    if (bytes.empty()) return;
    if (!unjudged_.empty() && !at_line_pace(arrived_ms)) {
        // The rest of the word held aside never came: it was a fragment, and these bytes start
        // a word of their own.
        unjudged_.clear();
        unjudged_filter_ = nullptr;
    }
    newest_byte_ms_ = arrived_ms;
    if (!unjudged_.empty()) {
        const std::size_t rest = std::min(unjudged_length_ - unjudged_.size(), bytes.size());
        unjudged_.insert(unjudged_.end(), bytes.begin(), bytes.begin() + static_cast<long>(rest));
        bytes = bytes.subspan(rest);
        if (unjudged_.size() == unjudged_length_) {
            const std::vector<std::uint8_t> whole = std::exchange(unjudged_, {});
            const WordFilter filter = std::exchange(unjudged_filter_, nullptr);
            if (filter && filter(whole)) take(whole);
        }
    }
    take(bytes);
}

void SerialControl::take(std::span<const std::uint8_t> bytes) {
    const std::size_t room = kInBufferLimit - std::min(kInBufferLimit, in_buffer_.size());
    const std::size_t taken = std::min(room, bytes.size());
    lost_bytes_ += bytes.size() - taken;
    in_buffer_.insert(in_buffer_.end(), bytes.begin(), bytes.begin() + static_cast<long>(taken));
    if (r_threshold_ <= 0 || taken == 0) return;
    counted_ += static_cast<int>(taken);
    while (counted_ >= r_threshold_) {
        counted_ -= r_threshold_;
        const unsigned generation = generation_;
        std::weak_ptr<int> alive = alive_;
        platform::runtime().post([this, alive, generation] {
            if (!alive.expired()) deliver(generation);
        });
    }
}

void SerialControl::deliver(unsigned generation) {
    if (generation != generation_ || !PortOpen() || r_threshold_ <= 0) return;
    if (static_cast<int>(in_buffer_.size()) < r_threshold_) return;
    comm_event_ = kEventReceive;
    OnComm();
}

void SerialControl::on_form_loaded(bool loaded) {
    if (!loaded && PortOpen()) {
        close();
        notify(Prop::PortOpen);
    }
}

LoadResult SerialControl::load_property(const LayoutProperty& p) {
    int i = 0;
    std::string s;
    if (p.index != -1) return Control::load_property(p);
    if (auto r = load_whole(p, "CommPort", comm_port_, Prop::PortSettings, 1, 255)) return *r;
    if (p.key == "Settings") {
        platform::SerialSettings parsed;
        if (!p.text(s) || !platform::SerialSettings::parse(s, parsed)) return LoadResult::BadValue;
        settings_ = parsed;
        assign(settings_text_, s, Prop::PortSettings);
        return LoadResult::Applied;
    }
    if (p.key == "InputMode" || p.key == "RThreshold" || p.key == "InputLen") {
        if (!p.integer(i) || i < 0 || (p.key == "InputMode" && i > 1)) return LoadResult::BadValue;
        int& field = p.key == "InputMode"    ? input_mode_
                     : p.key == "RThreshold" ? r_threshold_
                                             : input_len_;
        assign(field, i, Prop::PortSettings);
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
