#pragma once
// A simulated test set whose three boards each send into a recording sink, and a way to hand a
// board one word at a chosen time.

#include <cstdint>

#include "link/link_codes.h"
#include "sim/boards/recording_sink.h"
#include "sim/boards/test_set.h"

namespace sim_test {

struct Bench {
    explicit Bench(sim::TestSetConfig config = {}) : set(config) {
        set.attach(zlink::Board::Wave, &wave);
        set.attach(zlink::Board::Volt, &volt);
        set.attach(zlink::Board::Cur, &cur);
    }
    void to(zlink::Board b, float word, std::int64_t now) {
        sim::RecordingSink& sink = b == zlink::Board::Wave   ? wave
                                   : b == zlink::Board::Volt ? volt
                                                             : cur;
        sink.now_ms = now;
        set.deliver(b, word, now);
    }
    sim::TestSet set;
    sim::RecordingSink wave, volt, cur;
};

}  // namespace sim_test
