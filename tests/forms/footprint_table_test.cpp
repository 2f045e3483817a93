#include "forms/footprint_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A table filled to its limit (long runs of neighbouring entries), then half of it forgotten
// in a random order: every entry left is still found under its footprint, every one forgotten
// is gone, and a twin drawn later takes its footprint over.
TEST(FootprintTable, EntriesLeftAreFoundAfterOthersAreForgotten) {
    for (const std::size_t count : {10U, 511U, 2047U}) {
        forms::DisplayList items(count);
        for (std::size_t i = 0; i < count; ++i) {
            items[i].kind = forms::PrimitiveKind::Dot;
            items[i].x1 = items[i].x2 = static_cast<double>(i % 97);
            items[i].y1 = items[i].y2 = static_cast<double>(i / 97);
        }
        forms::FootprintTable table(items);
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(table.put(i), forms::FootprintTable::kNone) << i;
        }
        std::vector<std::size_t> order(count);
        for (std::size_t i = 0; i < count; ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(9));
        for (std::size_t i : order) {
            if (i % 2 == 0) table.forget(i);
        }
        EXPECT_EQ(table.size(), count / 2);
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(table.put(i), i % 2 == 0 ? forms::FootprintTable::kNone : i)
                << count << ": " << i;
        }
        // A twin of item 1 (same place, other colour) now stands for it.
        items.push_back(items[1]);
        items.back().color = vb::RGB(255, 0, 0);
        EXPECT_EQ(table.put(count), 1U);
        table.forget(1);  // names the twin now, not item 1: nothing goes
        EXPECT_EQ(table.put(count), count);
    }
}

}  // namespace
