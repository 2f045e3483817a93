#pragma once
// Seeded hostile traffic from the measurement boards: bursts of words at chosen moments of a
// test run, of the kinds a broken or noisy board can put on its line.

#include <cstdint>
#include <random>
#include <vector>

#include "link/link_codes.h"
#include "platform/runtime.h"

namespace fuzz {

enum class BurstKind {
    RandomWords,      // any bit patterns and plain numbers
    OtherBoardCodes,  // codes that belong to another board (or to the program's direction)
    OwnCodes,         // this board's codes out of turn, some with their value words
    MarkerNonFinite,  // one of this board's markers followed by NaN, Inf, a denormal or -0
    LongBurst,        // hundreds of mixed words back to back
};

struct Burst {
    platform::Millis at = 0;
    zlink::Board board = zlink::Board::Cur;
    BurstKind kind = BurstKind::RandomWords;
    std::vector<float> words;
};

struct TrafficPlan {
    platform::Millis from = 0;     // the test's start
    platform::Millis stop_at = 0;  // the operator's stop
    platform::Millis until = 0;    // the last burst comes before this
    bool alarms = true;            // the waveform board's protection alarms may come
};

// Bursts in time order: most of them between `from` and `stop_at`, some after the stop.
std::vector<Burst> hostile_traffic(std::mt19937& random, const TrafficPlan& plan);

// A word with no finite value, or one at the edges of the single: NaN (quiet and signalling),
// +-Inf, the smallest denormal, -0.
float odd_value(std::mt19937& random);

}  // namespace fuzz
