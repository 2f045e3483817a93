/*
 * Builds a list of timed word bursts from a random generator and a plan. For each burst a moment
 * is drawn first, then a board and a kind, and the kind decides how its words are put together
 * from the code table, random numbers and odd floats. All draws come from the one generator passed
 * in, so adding, removing or reordering a draw changes all the traffic that follows for a given
 * seed. The bursts are sorted by time only at the end.
 */
#include "tests/fuzz/hostile_traffic.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace fuzz {

namespace {

using zlink::Board;
using zlink::CodeInfo;

constexpr Board kBoards[] = {Board::Wave, Board::Volt, Board::Cur};

// Uniform over 0 to n - 1, so n must be at least 1; callers with a list must not pass an empty
// one.
int pick(std::mt19937& random, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
}

std::vector<const CodeInfo*> codes_where(bool (*keep)(const CodeInfo&, Board), Board board) {
    std::vector<const CodeInfo*> out;
    for (const CodeInfo& code : zlink::kCodeTable) {
        if (keep(code, board)) out.push_back(&code);
    }
    return out;
}

bool own_code(const CodeInfo& c, Board b) {
    return c.board == b && c.direction == zlink::Direction::FromBoard;
}
bool own_marker(const CodeInfo& c, Board b) {
    return own_code(c, b) && c.kind == zlink::Kind::Marker;
}
// Also takes in codes of the same board that run towards it, which that board would not send
// itself.
bool foreign_code(const CodeInfo& c, Board b) {
    return c.board != b || c.direction == zlink::Direction::ToBoard;
}

float random_word(std::mt19937& random) {
    switch (pick(random, 3)) {
        case 0:
            return std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        case 1:
            return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(random);
        default:
            return odd_value(random);
    }
}

// Draws again until the code is allowed, which keeps the choice even among the rest. With alarms
// off, the list must hold at least one code that is no alarm, or the loop would not end.
const CodeInfo* pick_code(std::mt19937& random, const std::vector<const CodeInfo*>& codes,
                          bool alarms) {
    for (;;) {
        const CodeInfo* code = codes[static_cast<std::size_t>(pick(random, int(codes.size())))];
        if (alarms || code->kind != zlink::Kind::Alarm) return code;
    }
}

void add_words(std::mt19937& random, Board board, BurstKind kind, bool alarms,
               std::vector<float>& words) {
    switch (kind) {
        case BurstKind::RandomWords:
            for (int i = 1 + pick(random, 8); i > 0; --i) words.push_back(random_word(random));
            break;
        case BurstKind::OtherBoardCodes: {
            const auto codes = codes_where(foreign_code, board);
            for (int i = 1 + pick(random, 4); i > 0; --i) {
                words.push_back(pick_code(random, codes, true)->value);
            }
            break;
        }
        case BurstKind::OwnCodes: {
            const auto codes = codes_where(own_code, board);
            for (int i = 1 + pick(random, 4); i > 0; --i) {
                const CodeInfo* code = pick_code(random, codes, alarms);
                words.push_back(code->value);
                // A negative count in the table gives no fixed number, so 0 to 11 words are drawn
                // instead.
                const int follows = code->follows < 0 ? pick(random, 12) : code->follows;
                if (pick(random, 4) == 0) continue;  // its value words missing
                for (int k = 0; k < follows; ++k) words.push_back(random_word(random));
            }
            break;
        }
        case BurstKind::MarkerNonFinite: {
            const auto markers = codes_where(own_marker, board);
            if (markers.empty()) break;
            // The list holds markers only, so the alarm flag has no effect here.
            words.push_back(pick_code(random, markers, true)->value);
            words.push_back(odd_value(random));
            break;
        }
        case BurstKind::LongBurst:
            // The target is 200 to 1499 words, drawn once. Pieces are added whole, so the last may
            // overshoot it. Picking from 0 to 3 leaves LongBurst out, which keeps the recursion
            // one level deep.
            for (int n = 200 + pick(random, 1300); int(words.size()) < n;) {
                add_words(random, board, static_cast<BurstKind>(pick(random, 4)), alarms, words);
            }
            break;
    }
}

Burst make_burst(std::mt19937& random, platform::Millis at, bool alarms) {
    Burst b;
    b.at = at;
    b.board = kBoards[pick(random, 3)];
    // Long bursts are rarer than the others.
    const int roll = pick(random, 17);
    // Rolls 0 to 15 give each of the first four kinds 4 chances in 17, and 16 gives the long burst
    // 1 in 17; a roll of 6 is 6 % 4 = 2, OwnCodes. The cast relies on the enum's order, with
    // LongBurst last.
    b.kind = roll == 16 ? BurstKind::LongBurst : static_cast<BurstKind>(roll % 4);
    add_words(random, b.board, b.kind, alarms, b.words);
    return b;
}

}  // namespace

float odd_value(std::mt19937& random) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::bit_cast<float>(0x7F800001u),
                            std::bit_cast<float>(0xFFC00000u),
                            kInf,
                            -kInf,
                            std::numeric_limits<float>::denorm_min(),
                            -0.0f};
    return values[pick(random, int(std::size(values)))];
}

std::vector<Burst> hostile_traffic(std::mt19937& random, const TrafficPlan& plan) {
    std::vector<Burst> bursts;
    const auto moment = [&](platform::Millis a, platform::Millis b) {
        // The distribution needs a <= b, so a reversed range shrinks to the single moment a.
        return std::uniform_int_distribution<platform::Millis>(a, std::max(a, b))(random);
    };
    for (int i = 8 + pick(random, 16); i > 0; --i) {
        bursts.push_back(make_burst(random, moment(plan.from, plan.stop_at), plan.alarms));
    }
    // After the stop come 3 to 10 bursts, with alarms allowed whatever the plan says.
    for (int i = 3 + pick(random, 8); i > 0; --i) {
        bursts.push_back(make_burst(random, moment(plan.stop_at, plan.until - 1), true));
    }
    // Stable, so bursts at the same moment keep the order they were drawn in.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.at < b.at; });
    return bursts;
}

}  // namespace fuzz
