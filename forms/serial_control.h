#pragma once
// The serial communication control of a form: a COM port opened through the runtime, an input
// buffer filled by the device as bytes arrive, and OnComm receive events.
//
// Receive: for every further RThreshold bytes that arrive, one receive event is posted to the
// runtime's gate. When it is delivered and InBufferCount >= RThreshold, CommEvent becomes 2
// (receive) and OnComm runs; otherwise (the buffer was emptied meanwhile) nothing happens.
// Emptying the buffer (InBufferCount = 0) first reads in what the device still holds, then drops
// it with the buffer, withdraws the receive events already posted and restarts the threshold
// count. The device's own queue is never thrown away: a byte that comes while the buffer is
// emptied is after the emptying and stays for the next read.
// A clearing never puts the line out of step with its words (RThreshold bytes each, with no
// marker between them): a word it finds arriving, only in part, is held aside until its rest
// arrives and is then judged as the clearing judged the whole words (kept or dropped, all its
// bytes alike), so the bytes after it start a word again. Only bytes that follow at the line's
// pace complete it (word_gap_limit_ms): bytes that sat alone longer, at the clearing or before
// the next bytes came, are a fragment that nothing will complete, and are dropped, so that the
// next word starts with its own first byte.
// OutBufferCount = 0 keeps the bytes already handed to the device: they are always sent.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "forms/control.h"
#include "platform/millis.h"
#include "platform/serial_device.h"

namespace forms {

// How far apart the bytes of one word may come and still be one word, on a line with these
// settings: a few byte times, and the time the line and the program's reader may take to hand
// over what came (104 ms at 19200 baud).
platform::Millis word_gap_limit_ms(const platform::SerialSettings& settings);

class SerialControl : public Control {
  public:
    static constexpr const char* kTypeName = "SerialControl";
    static constexpr int kEventReceive = 2;
    static constexpr std::size_t kInBufferLimit = 65536;  // bytes beyond it are dropped

    SerialControl(Form& form, std::string name, int index = -1);
    ~SerialControl() override;
    const char* TypeName() const override { return kTypeName; }

    int CommPort() const { return comm_port_; }
    void set_CommPort(int port);  // 1..255 (else 8002); error 8005 while open
    const std::string& Settings() const { return settings_text_; }
    void set_Settings(const std::string& text);    // "19200,n,8,1"; else error 380
    int InputMode() const { return input_mode_; }  // 0 text, 1 binary
    void set_InputMode(int mode);
    int RThreshold() const { return r_threshold_; }  // 0: no receive events
    void set_RThreshold(int n);
    int InputLen() const { return input_len_; }  // 0: Input takes everything
    void set_InputLen(int n);

    bool PortOpen() const { return device_ != nullptr; }
    // true opens through the runtime (error 8002 when that fails, 8005 when already open);
    // false closes (nothing when closed).
    void set_PortOpen(bool open);

    // Bytes for a closed port are lost, and emptying its buffers does nothing: sending never
    // fails. Reading a closed port (Input, the buffer counts) is error 8018.
    void Output(std::span<const std::uint8_t> bytes);
    void Output(const std::string& text);
    // Up to InputLen bytes (all for 0), removed; error 8018 when the port is closed.
    std::vector<std::uint8_t> Input();
    int InBufferCount() const;
    // The bytes in the input buffer, left there: what the next reads will take.
    std::vector<std::uint8_t> PeekInput() const { return {in_buffer_.begin(), in_buffer_.end()}; }
    void set_InBufferCount(int n);   // 0 empties the receive buffer (keeps nothing); else 380
    int OutBufferCount() const;      // bytes the device has not sent yet
    void set_OutBufferCount(int n);  // 0: keeps the bytes (see above); other values error 380
    // Empties the receive buffer like InBufferCount = 0, except the words (RThreshold bytes
    // each, from the buffer's start, after the read-in) that `keep` names: they stay, in their
    // order, and raise their receive events again. A word found in part is judged by `keep`
    // once its rest has come (see above).
    using WordFilter = std::function<bool(std::span<const std::uint8_t>)>;
    void ClearInputKeeping(const WordFilter& keep);
    // Reads in now what has come on the line and still waits with the device (its driver, a
    // reader), as it would be handed over once the program is free: into the buffer, raising
    // its receive events, dropping nothing. Nothing for a closed port.
    void CollectInput();

    int CommEvent() const { return comm_event_; }
    // Bytes that arrived while the input buffer was full and were dropped, since the port was
    // opened: the words they belonged to are lost (the control itself raises no event for it).
    std::size_t LostBytes() const { return lost_bytes_; }

    Event<> OnComm;

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    void on_form_loaded(bool loaded) override;
    bool can_take_focus() const override { return false; }

  private:
    // Bytes from the device: first the rest of a word a clearing found in part, then the buffer.
    void receive(std::span<const std::uint8_t> bytes, platform::Millis arrived_ms);
    // Whether bytes that come at `ms` follow the newest byte at the line's pace.
    bool at_line_pace(platform::Millis ms) const;
    // Bytes into the buffer, raising their receive events.
    void take(std::span<const std::uint8_t> bytes);
    // The one clearing: reads in, keeps the whole words `keep` names (none for an empty filter),
    // holds aside a word found in part, drops the rest.
    void clear_input(const WordFilter& keep);
    // Drops the buffer and withdraws the receive events posted for it.
    void drop_buffer();
    void deliver(unsigned generation);
    void close();
    void require_open() const;

    int comm_port_ = 1;
    std::string settings_text_ = "9600,n,8,1";
    platform::SerialSettings settings_;
    int input_mode_ = 0;
    int r_threshold_ = 0;
    int input_len_ = 0;
    std::size_t lost_bytes_ = 0;
    int comm_event_ = 0;
    std::unique_ptr<platform::SerialDevice> device_;
    std::deque<std::uint8_t> in_buffer_;
    // When the newest byte the device handed over came.
    platform::Millis newest_byte_ms_ = 0;
    // A word the last clearing found arriving, in part: its bytes so far, its length and the
    // filter that judges it once it is whole. Empty when the line is in step.
    std::vector<std::uint8_t> unjudged_;
    std::size_t unjudged_length_ = 0;
    WordFilter unjudged_filter_;
    int counted_ = 0;          // bytes toward the next receive event
    unsigned generation_ = 0;  // events posted before an opening or an emptying are ignored
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace forms
