// SPDX-License-Identifier: MIT
// The practice hint on three positions, bounded by frames stepped, never by
// the clock: one where the next click is forced, one with no plan, one where
// the budget runs out.
#include "play/practiceHint.h"

#include <gtest/gtest.h>

#include "testSupport.h"

namespace komorebi {
namespace {

// Stage: a one-cell wall in column 12, the end sign in column 28.
stageInPlay walkedFrames(int frames, const stageGrid& grid) {
    stageInPlay play;
    play.start(grid, {}, 3);
    for (int i = 0; i < frames; ++i) play.step(frameInput{});
    return play;
}

stageGrid oneWall() {
    stageGrid rows = test::flatStage(30);
    rows[13][12] = 1;
    rows[13][28] = 7;
    return rows;
}

// Frames she walks before she bumps into the wall with no click.
int framesToTheWall(const stageGrid& grid) {
    stageInPlay play;
    play.start(grid, {}, 3);
    int frames = 0;
    while (!play.her.failing && frames < 100000) {
        play.step(frameInput{});
        ++frames;
    }
    return frames;
}

hintBudget statesOnly(std::uint64_t states) { return {states, 0.0, 200'000, true}; }

TEST(practiceHintTest, theForcedClickIsTheRampBeforeTheWallWithItsFrame) {
    const stageGrid grid = oneWall();
    const int wall = framesToTheWall(grid);
    const int asked = wall - 240;  // four seconds before she would bump: room for the ramp to fall
    practiceHint hint;
    hint.ask(walkedFrames(asked, grid), asked, statesOnly(200'000));
    ASSERT_EQ(hint.state(), practiceHint::status::planned) << hint.exhausted << " " << hint.statesUsed;
    EXPECT_TRUE(hint.ramp);
    EXPECT_EQ(hint.column, 11);
    EXPECT_EQ(hint.row, 13);
    EXPECT_GT(hint.releaseAfter, asked);
    EXPECT_LT(hint.releaseAfter, wall);
    EXPECT_LE(hint.statesUsed, 200'000U);
    // Made at its frame, the click carries her over the wall.
    stageInPlay play = walkedFrames(asked, grid);
    for (int frame = asked + 1; frame <= hint.releaseAfter; ++frame) {
        frameInput input;
        if (frame == hint.releaseAfter) input = frameInput{11 * 32 + 16 - play.viewLeft, 13 * 32 + 16, false, true};
        play.step(input);
    }
    bool cleared = false;
    for (int i = 0; i < 5000 && !cleared && !play.her.failing; ++i) cleared = play.step(frameInput{}).cleared;
    EXPECT_TRUE(cleared);
    hint.passed(hint.releaseAfter);
    EXPECT_EQ(hint.state(), practiceHint::status::idle);
}

TEST(practiceHintTest, tooCloseToTheWallThereIsNoPlanAndItIsProved) {
    const stageGrid grid = oneWall();
    const int asked = framesToTheWall(grid) - 4;  // no click can land in time
    practiceHint hint;
    hint.ask(walkedFrames(asked, grid), asked, statesOnly(200'000));
    EXPECT_EQ(hint.state(), practiceHint::status::noPlan);
    EXPECT_TRUE(hint.exhausted);
}

TEST(practiceHintTest, aSmallBudgetRunsOutWithoutAPlan) {
    stageGrid grid = test::flatStage(60);
    for (const int column : {12, 20, 28, 36, 44}) grid[13][static_cast<std::size_t>(column)] = 1;
    grid[13][58] = 7;
    practiceHint hint;
    hint.ask(walkedFrames(0, grid), 0, statesOnly(500));
    EXPECT_EQ(hint.state(), practiceHint::status::noPlan);
    EXPECT_FALSE(hint.exhausted);  // out of budget, not proved
    // The same position with room to search finds one.
    practiceHint roomy;
    roomy.ask(walkedFrames(0, grid), 0, statesOnly(3'000'000));
    EXPECT_EQ(roomy.state(), practiceHint::status::planned);
}

}  // namespace
}  // namespace komorebi
