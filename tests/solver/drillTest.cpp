// SPDX-License-Identifier: MIT
// The drill on two small stages: one that asks only for reactions, which it
// clears, and one that asks for a block placed long before it is needed,
// which it cannot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawnStage.h"
#include "solver/drill.h"

namespace komorebi::sim {
namespace {

using test::drawStage;
using test::lowStage;

struct played {
    bool cleared = false;
    bool failed = false;
};

// The clicks as the input script gives them, on the rules.
played play(stageInPlay state, const std::vector<plannedClick>& plan, int frames) {
    std::size_t next = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        frameInput input;
        if (next < plan.size() && plan[next].frame == frame) {
            input.mouseX = plan[next].mouseX;
            input.mouseY = plan[next].mouseY;
            input.releasedLeft = !plan[next].ramp;
            input.releasedRight = plan[next].ramp;
            ++next;
        }
        const frameOutcome outcome = state.step(input);
        if (state.her.failing) return {false, true};
        if (outcome.cleared) return {true, false};
    }
    return {};
}

TEST(drillTest, clearsAStepAndAGapOneClickAtATime) {
    stageInPlay start;
    start.start(lowStage({".S......#######...................",
                          "####################..############",
                          "====================..============",
                          "====================..============"}),
                {}, 3);
    drillOptions options;
    const drillResult result = drillStage(start, options, {});
    ASSERT_EQ(result.verdict, drillVerdict::solved);
    // The step needs a ramp and the gap a block: two clicks at the least.
    ASSERT_GE(result.plan.size(), 2U);
    for (std::size_t i = 1; i < result.plan.size(); ++i) {
        EXPECT_GE(result.plan[i].frame - result.plan[i - 1].frame, options.minGap);
    }
    const played outcome = play(start, result.plan, result.frames + 10);
    EXPECT_TRUE(outcome.cleared);
    EXPECT_FALSE(outcome.failed);
}

TEST(drillTest, keepsTheMinimumGapItIsGiven) {
    stageInPlay start;
    start.start(lowStage({".S......#######...................",
                          "####################..############",
                          "====================..============",
                          "====================..============"}),
                {}, 3);
    drillOptions options;
    options.minGap = 60;
    const drillResult result = drillStage(start, options, {});
    ASSERT_EQ(result.verdict, drillVerdict::solved);
    for (std::size_t i = 1; i < result.plan.size(); ++i) {
        EXPECT_GE(result.plan[i].frame - result.plan[i - 1].frame, 60);
    }
}

// A gate too high to climb at column 24 opens when the switch on the ledge
// at column 6 is pressed; the ledge is on screen only at the start, long
// before she reaches the gate.
stageGrid gateStage() {
    std::vector<std::string> rows(16, std::string(40, '.'));
    rows[7][6] = '_';
    rows[8][6] = '#';
    for (int row = 4; row <= 12; ++row) rows[static_cast<std::size_t>(row)][24] = '#';
    rows[12][1] = 'S';
    rows[13] = std::string(40, '#');
    rows[14] = std::string(40, '=');
    rows[15] = std::string(40, '=');
    return drawStage(rows);
}

std::vector<switchLine> gateOpens() {
    std::vector<switchLine> lines;
    for (int row = 4; row <= 12; ++row) lines.push_back(switchLine{"6", 0, 24, row});
    return lines;
}

TEST(drillTest, cannotPlaceABlockAheadOfTime) {
    stageInPlay start;
    start.start(gateStage(), gateOpens(), 3);
    // Planned ahead, one square on the switch clears it...
    const plannedClick square{40, 6, 7, false, 6 * cellSize + cellSize / 2, 7 * cellSize + cellSize / 2};
    const played planned = play(start, {square}, 10000);
    ASSERT_TRUE(planned.cleared);
    // ...and with no click she bumps into the gate.
    ASSERT_TRUE(play(start, {}, 10000).failed);

    const drillResult result = drillStage(start, drillOptions{}, {});
    EXPECT_EQ(result.verdict, drillVerdict::stuck);
    EXPECT_EQ(result.cause, heroAnim::bump);
    EXPECT_GE(result.column, 20);
    EXPECT_LE(result.column, 24);
}

TEST(drillTest, stopsWhenAsked) {
    stageInPlay start;
    start.start(gateStage(), gateOpens(), 3);
    const drillResult result = drillStage(start, drillOptions{}, [] { return true; });
    EXPECT_EQ(result.verdict, drillVerdict::timeLimit);
}

}  // namespace
}  // namespace komorebi::sim
