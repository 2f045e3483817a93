#pragma once
// The link's own state on the main window: what each board's receive handler read last, and
// the markers that say what a board's next word is.

#include <cstdint>
#include <vector>

namespace zlink {

// One port's last read: the bytes the read returned and the word in their first four bytes.
struct ReceivedWord {
    std::vector<std::uint8_t> bytes;
    float value = 0;
};

// Waveform board (MSComm1, COM3).
struct WaveBoardReceive : ReceivedWord {};

// Voltage board (MSComm2, COM2).
struct VoltageBoardReceive : ReceivedWord {};

// Current board (MSComm4, COM4).
struct CurrentBoardReceive : ReceivedWord {
    // 1 after the model reply code: the board's next word is the model code.
    std::int16_t identity_marker = 0;
};

struct LinkState {
    WaveBoardReceive wave;
    VoltageBoardReceive voltage;
    CurrentBoardReceive current;
};

}  // namespace zlink
