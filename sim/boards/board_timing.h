#pragma once
// Times of the board firmware, in ms. One word takes about 2.1 ms on a 19200 baud 8N1 line;
// words that a board sends back to back are spaced by kWordTimeMs.

#include <cstdint>

namespace sim {

inline constexpr std::int64_t kWordTimeMs = 3;
inline constexpr std::int64_t kIdentityReplyMs = 20;             // model query to reply
inline constexpr std::int64_t kInterferencePairWindowMs = 1000;  // second start word in time
inline constexpr std::int64_t kInterferenceMeasureMs = 400;      // start pair to acknowledgement
inline constexpr std::int64_t kVoltageMeasureMs = 150;           // measuring command to answer
inline constexpr std::int64_t kPolarityMeasureMs = 800;          // polarity start to result
inline constexpr std::int64_t kBurdenSettleMs = 300;             // burden set-up to its current
inline constexpr std::int64_t kPtSettleMs = 300;                 // PT ratio set-up to ready
inline constexpr std::int64_t kErrorStageReadyMs = 300;          // ratio stage start to ready
inline constexpr std::int64_t kRatioSampleMs = 250;              // ratio sample order to report
inline constexpr std::int64_t kDcSettleMs = 300;  // excitation-run start to the DC current
inline constexpr std::int64_t kDcRelayMs = 50;    // DC current to the relay to the voltage board
inline constexpr std::int64_t kDcCheckMs = 400;   // DC stage closed to the check current

}  // namespace sim
