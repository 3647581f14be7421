// SPDX-License-Identifier: MIT
// The practice hint on three positions, bounded by frames stepped, never by
// the clock: one where the next click is forced, one with no plan, one where
// the budget runs out; an earlier plan answering again, and a cancel.
#include "play/practiceHint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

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

// The stage from `asked` frames in to frame `to`, the hint's click made in its frame.
stageInPlay following(const practiceHint& hint, stageInPlay play, int asked, int to) {
    for (int frame = asked + 1; frame <= to; ++frame) {
        frameInput input;
        if (frame == hint.releaseAfter)
            input = frameInput{hint.column * 32 + 16 - play.viewLeft, hint.row * 32 + 16, !hint.ramp, hint.ramp};
        play.step(input);
    }
    return play;
}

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
    EXPECT_FALSE(hint.fromEarlierPlan);
    // Made at its frame, the click carries her over the wall.
    stageInPlay play = following(hint, walkedFrames(asked, grid), asked, hint.releaseAfter);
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

TEST(practiceHintTest, theSamePathAsksNoNewSearchButAnotherPositionDoes) {
    stageGrid grid = oneWall();
    grid[13][16] = 1;  // a second wall, within the goal of 400 frames past the first
    const hintBudget toTheClear{3'000'000, 0.0, 200'000, true, false, 400};
    practiceHint hint;
    hint.ask(walkedFrames(0, grid), 0, toTheClear);
    ASSERT_EQ(hint.state(), practiceHint::status::planned) << hint.exhausted << " " << hint.statesUsed;
    EXPECT_FALSE(hint.fromEarlierPlan);
    const int first = hint.releaseAfter;
    EXPECT_EQ(hint.column, 11);
    // The same spot again: the same click, from the plan.
    hint.ask(walkedFrames(0, grid), 0, toTheClear);
    EXPECT_TRUE(hint.fromEarlierPlan);
    EXPECT_EQ(hint.releaseAfter, first);
    EXPECT_EQ(hint.column, 11);
    // The shown click made: the plan's next click, the ramp before the second wall.
    const stageInPlay afterClick = following(hint, walkedFrames(0, grid), 0, first);
    hint.ask(afterClick, first, toTheClear);
    ASSERT_EQ(hint.state(), practiceHint::status::planned);
    EXPECT_TRUE(hint.fromEarlierPlan);
    EXPECT_TRUE(hint.ramp);
    EXPECT_EQ(hint.column, 15);
    EXPECT_GT(hint.releaseAfter, first);
    // A square she did not make, behind her: another position, searched anew.
    stageInPlay other = afterClick;
    other.step(frameInput{16, 13 * 32 + 16, true, false});
    hint.ask(other, first + 1, toTheClear);
    EXPECT_FALSE(hint.fromEarlierPlan);
    EXPECT_EQ(hint.state(), practiceHint::status::planned);
    EXPECT_GT(hint.statesUsed, 0U);
}

TEST(practiceHintTest, pastTheLastObstacleNoClickIsNeeded) {
    stageGrid grid = test::flatStage(30);
    grid[13][28] = 7;
    practiceHint hint;
    hint.ask(walkedFrames(0, grid), 0, statesOnly(200'000));
    EXPECT_EQ(hint.state(), practiceHint::status::noneNeeded);
}

// A cancel (H again, a new attempt, leaving practice) stops the search: the
// thread is joined before reset() or the destructor returns, long before the
// search would have ended on its own (no budget at all here).
TEST(practiceHintTest, aCancelStopsTheSearchAtOnce) {
    stageGrid grid = test::flatStage(120);
    for (int column = 12; column < 110; column += 7) grid[13][static_cast<std::size_t>(column)] = 1;
    grid[13][118] = 7;
    hintBudget endless{0, 0.0, 200'000, false, false, 0};  // the clear or nothing, however long it takes
    using clock = std::chrono::steady_clock;
    for (const bool destroyed : {false, true}) {
        auto hint = std::make_unique<practiceHint>();
        hint->ask(walkedFrames(0, grid), 0, endless);
        hint->poll();
        ASSERT_EQ(hint->state(), practiceHint::status::thinking);
        const auto before = clock::now();
        if (destroyed) {
            hint.reset();
        } else {
            hint->reset();
            EXPECT_EQ(hint->state(), practiceHint::status::idle);
        }
        const double seconds = std::chrono::duration<double>(clock::now() - before).count();
        EXPECT_LT(seconds, 0.5) << (destroyed ? "destroyed" : "reset");
    }
    // Asked again after a cancel, it searches and answers.
    practiceHint again;
    again.ask(walkedFrames(0, grid), 0, statesOnly(500));
    EXPECT_EQ(again.state(), practiceHint::status::noPlan);
}

}  // namespace
}  // namespace komorebi
