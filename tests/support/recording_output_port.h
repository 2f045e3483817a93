#pragma once
// An output port that keeps every byte written to it, with the virtual time when a runtime
// is given.

#include <cstdint>
#include <vector>

#include "platform/output_port.h"
#include "platform/runtime.h"

namespace test_support {

struct OutputRecord {
    platform::Millis time;
    std::uint8_t value;
};

class RecordingOutputPort : public platform::OutputPort {
  public:
    explicit RecordingOutputPort(const platform::Runtime* clock = nullptr) : clock_(clock) {}

    bool write_data(std::uint8_t value) override {
        records_.push_back({clock_ ? clock_->now_ms() : 0, value});
        return accept_;
    }

    const std::vector<OutputRecord>& records() const { return records_; }
    std::vector<std::uint8_t> values() const {
        std::vector<std::uint8_t> out;
        for (const OutputRecord& r : records_) out.push_back(r.value);
        return out;
    }
    // Makes later writes report failure (they are still recorded).
    void refuse_writes(bool refuse = true) { accept_ = !refuse; }

  private:
    const platform::Runtime* clock_;
    std::vector<OutputRecord> records_;
    bool accept_ = true;
};

}  // namespace test_support
