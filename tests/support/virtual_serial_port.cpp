/*
 * Joins the program's serial device to a port that the test controls, through a shared cell
 * holding the port's address. Writes go through the device into a timed record and then to the
 * test's hook. Incoming bytes go straight to the receiver, or queue in the port until the program
 * collects them; those that find no open port or no receiver are only counted. Closing the device
 * or destroying the port empties the cell, after which calls on the device do nothing. Scheduled
 * bytes pass through the runtime, which supplies the clock.
 */
#include "tests/support/virtual_serial_port.h"

#include <cstring>
#include <utility>

#include "tests/support/test_runtime.h"

namespace test_support {

class VirtualSerialPort::Device : public platform::SerialDevice {
  public:
    explicit Device(std::shared_ptr<VirtualSerialPort*> link) : link_(std::move(link)) {}
    ~Device() override { close(); }

    void write(std::span<const std::uint8_t> bytes) override {
        if (VirtualSerialPort* p = port()) p->record_write(bytes);
    }
    // Writes are recorded within the call itself, so no output is ever left waiting.
    std::size_t pending_output() const override { return 0; }
    void set_receiver(Receiver receiver) override {
        if (VirtualSerialPort* p = port()) p->receiver_ = std::move(receiver);
    }
    void collect_input() override {
        if (VirtualSerialPort* p = port()) p->hand_over_held();
    }
    void close() override {
        if (VirtualSerialPort* p = port()) p->device_closed();
        link_.reset();
    }

  private:
    // Null in two cases: this device was closed and dropped its link, or the port emptied the
    // shared cell. Every call checks it afresh, which also makes a second close, such as the
    // destructor's, a no-op.
    VirtualSerialPort* port() const { return link_ ? *link_ : nullptr; }

    std::shared_ptr<VirtualSerialPort*> link_;
};

VirtualSerialPort::VirtualSerialPort(TestRuntime& runtime, int com)
    : runtime_(&runtime), com_(com) {}

VirtualSerialPort::~VirtualSerialPort() {
    if (link_) *link_ = nullptr;
}

std::unique_ptr<platform::SerialDevice> VirtualSerialPort::open(
    const platform::SerialSettings& settings) {
    if (open_) return nullptr;  // one owner at a time, as the original ports were
    open_ = true;
    ++open_count_;
    settings_.push_back(settings);
    // Each opening gets a new cell, so a device left from an earlier opening cannot reach the port
    // through this one.
    link_ = std::make_shared<VirtualSerialPort*>(this);
    return std::make_unique<Device>(link_);
}

void VirtualSerialPort::device_closed() {
    if (open_ && runtime_ != nullptr) runtime_->note_port_closed(com_);
    open_ = false;
    receiver_ = nullptr;
    // Held bytes the program never collected count as lost, so they must be added up before the
    // queue is cleared.
    lost_ += held_bytes();
    held_.clear();
    if (link_) *link_ = nullptr;
    link_.reset();
}

void VirtualSerialPort::record_write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    const platform::Millis time = runtime_ ? runtime_->now_ms() : 0;
    // Recorded before the hook runs, so a hook that looks at the written bytes finds this write
    // among them.
    written_.push_back({time, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    if (hook_) {
        WriteHook hook = hook_;  // the hook may replace itself
        hook(bytes, time);
    }
}

std::vector<std::uint8_t> VirtualSerialPort::written_bytes() const {
    std::vector<std::uint8_t> all;
    for (const WrittenPiece& piece : written_)
        all.insert(all.end(), piece.bytes.begin(), piece.bytes.end());
    return all;
}

std::vector<WrittenWord> VirtualSerialPort::written_words() const {
    std::vector<WrittenWord> words;
    // The partial word carries over from one write to the next. With 3 bytes written at time 10
    // and 5 at time 20, both words are complete only in the second write and both carry time 20.
    std::uint8_t word[4];
    int filled = 0;
    for (const WrittenPiece& piece : written_) {
        for (std::uint8_t byte : piece.bytes) {
            word[filled++] = byte;
            if (filled == 4) {
                const std::uint32_t bits = static_cast<std::uint32_t>(word[0]) |
                                           static_cast<std::uint32_t>(word[1]) << 8 |
                                           static_cast<std::uint32_t>(word[2]) << 16 |
                                           static_cast<std::uint32_t>(word[3]) << 24;
                float value;
                std::memcpy(&value, &bits, sizeof value);
                words.push_back({piece.time, value});
                filled = 0;
            }
        }
    }
    return words;
}

std::vector<float> VirtualSerialPort::written_values() const {
    std::vector<float> values;
    for (const WrittenWord& word : written_words()) values.push_back(word.value);
    return values;
}

void VirtualSerialPort::arrive(std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) return;
    if (!open_ || !receiver_) {
        lost_ += bytes.size();
        return;
    }
    // Handing these over now would let them overtake older bytes still in the queue, so they join
    // its end and wait for the next collection.
    if (!held_.empty()) {
        hold(std::move(bytes));
        return;
    }
    hand_over(bytes, now());
}

void VirtualSerialPort::hand_over(std::span<const std::uint8_t> bytes, platform::Millis arrived) {
    if (bytes.empty()) return;
    if (!open_ || !receiver_) {
        lost_ += bytes.size();
        return;
    }
    platform::SerialDevice::Receiver receiver = receiver_;  // the receiver may close the port
    receiver(bytes, arrived);
}

platform::Millis VirtualSerialPort::now() const {
    return runtime_ ? runtime_->now_ms() : 0;
}

std::size_t VirtualSerialPort::held_bytes() const {
    std::size_t n = 0;
    for (const auto& piece : held_) n += piece.second.size();
    return n;
}

// Unlike arrive(), this needs only an open port: bytes may queue before a receiver is set.
void VirtualSerialPort::hold(std::vector<std::uint8_t> bytes) {
    if (!open_) {
        lost_ += bytes.size();
        return;
    }
    if (!bytes.empty()) held_.emplace_back(now(), std::move(bytes));
}

void VirtualSerialPort::hold_at(platform::Millis time, std::vector<std::uint8_t> bytes) {
    if (runtime_) runtime_->schedule_arrival(time, com_, std::move(bytes), true);
}

void VirtualSerialPort::hand_over_held() {
    // The queue is emptied before the first hand-over, so a receiver that closes the port or holds
    // more bytes does not disturb the loop. Bytes held meanwhile wait for the next collection, and
    // pieces left after a close are counted as lost by hand_over(). Each piece keeps the time it
    // came, not the time of collection.
    for (const auto& [arrived, bytes] : std::exchange(held_, {})) hand_over(bytes, arrived);
}

void VirtualSerialPort::arrive_words(const std::vector<float>& words) {
    arrive(words_to_bytes(words));
}

void VirtualSerialPort::arrive_at(platform::Millis time, std::vector<std::uint8_t> bytes) {
    if (runtime_) runtime_->schedule_arrival(time, com_, std::move(bytes));
}

void VirtualSerialPort::arrive_after(platform::Millis delay, std::vector<std::uint8_t> bytes) {
    // The delay counts from the current virtual time: at 500, a delay of 20 schedules the bytes
    // for 520.
    if (runtime_) arrive_at(runtime_->now_ms() + delay, std::move(bytes));
}

void VirtualSerialPort::arrive_words_after(platform::Millis delay,
                                           const std::vector<float>& words) {
    arrive_after(delay, words_to_bytes(words));
}

std::vector<std::uint8_t> words_to_bytes(const std::vector<float>& words) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(words.size() * 4);
    for (float value : words) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // Shifting takes the lowest byte first whatever the host's byte order, matching how
        // written_words() reassembles them: 1.0f has the bits 0x3F800000 and becomes 00 00 80 3F.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return bytes;
}

}  // namespace test_support
