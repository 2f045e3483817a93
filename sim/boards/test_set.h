#pragma once
// The simulated test set: the three measurement boards and the device connected to them.

#include "sim/boards/current_board.h"
#include "sim/boards/voltage_board.h"
#include "sim/boards/waveform_board.h"

namespace sim {

struct TestSetConfig {
    DeviceUnderTest dut{};
    CurrentBoardSettings current{};
    SequenceSettings sequences{};
    FaultScript wave_faults{};
    FaultScript volt_faults{};
    FaultScript cur_faults{};
};

class TestSet {
  public:
    explicit TestSet(TestSetConfig config = {});
    TestSet(const TestSet&) = delete;
    TestSet& operator=(const TestSet&) = delete;

    WaveformBoard& wave() { return wave_; }
    VoltageBoard& volt() { return volt_; }
    CurrentBoard& cur() { return cur_; }
    BoardModel& board(zlink::Board which);

    // The device under test and the output state, as the boards share them.
    Rig& rig() { return rig_; }
    DeviceUnderTest& dut() { return rig_.dut; }

    void attach(zlink::Board which, WordSink* sink) { board(which).attach(sink); }
    // A word from the program to one board.
    void deliver(zlink::Board which, float word, std::int64_t now_ms) {
        board(which).on_word(word, now_ms);
    }

  private:
    Rig rig_;
    WaveformBoard wave_;
    VoltageBoard volt_;
    CurrentBoard cur_;
};

}  // namespace sim
