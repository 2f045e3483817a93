// Reading scenario scripts.

#include <gtest/gtest.h>

#include "sim/scenario/script.h"

namespace {

TEST(ScenarioScript, StepsArgumentsQuotesAndComments) {
    std::vector<scenario::Step> steps;
    ASSERT_EQ(
        scenario::parse_script("# a comment\n\nmodel 6\r\n  set Text10 \"a b \\\"c\\\"\" # why\n"
                               "board cur CUR_MODEL_REPLY,5.5\n",
                               steps),
        "");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].verb, "model");
    // The carriage return before the line break is not part of the argument.
    EXPECT_EQ(steps[0].args, std::vector<std::string>{"6"});
    EXPECT_EQ(steps[1].args, (std::vector<std::string>{"Text10", "a b \"c\""}));
    // The comma list stays one argument; splitting it is left to the step that uses it.
    EXPECT_EQ(steps[2].args, (std::vector<std::string>{"cur", "CUR_MODEL_REPLY,5.5"}));
}

TEST(ScenarioScript, AnUnterminatedTextNamesItsLine) {
    std::vector<scenario::Step> steps;
    EXPECT_EQ(scenario::parse_script("start\nset Text10 \"open\n", steps),
              "line 2: unterminated text");
}

}  // namespace
