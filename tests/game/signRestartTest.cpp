// SPDX-License-Identifier: MIT
// A restart from a centre sign on a stage with two: the signs at or behind the
// one she reached are passed, a sign further on still gives its life.
#include <gtest/gtest.h>

#include <vector>

#include "game/stageInPlay.h"
#include "rulesSupport.h"

namespace komorebi {
namespace {

using test::flatStage;
using test::withCell;

constexpr int firstSign = 12;
constexpr int secondSign = 30;

stageGrid twoSignStage() {
    stageGrid grid = flatStage(48);
    grid = withCell(grid, firstSign, 13, 6);
    grid = withCell(grid, secondSign, 13, 6);
    return grid;
}

struct restartCase {
    const char* what;
    int checkpointX;  // as a pass of the sign records it: her right edge, in the sign's column
    float startX;
    objectState firstState;
    objectState secondState;
    int livesGained;   // walking on to the goal
    int lastCheckpointX;
};

TEST(signRestartTest, aRestartPassesOnlyTheSignsAtOrBehindTheOneReached) {
    const restartCase cases[] = {
        {"from the start", 0, 48.0F, objectState::resting, objectState::resting, 2, secondSign * 32},
        {"from the first sign", firstSign * 32, firstSign * 32 + 16.0F, objectState::finished, objectState::resting, 1,
         secondSign * 32},
        {"from the first sign, her edge inside it", firstSign * 32 + 31, firstSign * 32 + 16.0F,
         objectState::finished, objectState::resting, 1, secondSign * 32},
        {"from the second sign", secondSign * 32, secondSign * 32 + 16.0F, objectState::finished,
         objectState::finished, 0, secondSign * 32},
    };
    const stageGrid grid = twoSignStage();
    for (const restartCase& c : cases) {
        stageInPlay play;
        play.checkpointX = c.checkpointX;
        play.start(grid, {}, 3);
        EXPECT_FLOAT_EQ(play.her.x, c.startX) << c.what;
        ASSERT_EQ(play.objects.gimmicks.size(), 2U) << c.what;
        EXPECT_EQ(play.objects.gimmicks[0].state, c.firstState) << c.what;
        EXPECT_EQ(play.objects.gimmicks[1].state, c.secondState) << c.what;

        int checkpoints = 0;
        bool cleared = false;
        for (int frame = 0; frame < 6000 && !cleared; ++frame) {
            const frameOutcome outcome = play.step({});
            ASSERT_FALSE(outcome.failed || outcome.gameOver) << c.what << " frame " << frame;
            checkpoints += outcome.checkpoint;
            cleared = outcome.cleared;
        }
        EXPECT_TRUE(cleared) << c.what;
        EXPECT_EQ(checkpoints, c.livesGained) << c.what;
        EXPECT_EQ(play.lives, 3 + c.livesGained) << c.what;
        // The second sign records itself as the place to restart from.
        EXPECT_EQ(play.checkpointX / 32, c.lastCheckpointX / 32) << c.what;
    }
}

// With one sign a restart builds it passed, wherever her edge stood in it.
TEST(signRestartTest, theOnlySignIsPassedAfterARestartFromIt) {
    const stageGrid grid = withCell(flatStage(40), firstSign, 13, 6);
    for (const int edge : {firstSign * 32, firstSign * 32 + 1, firstSign * 32 + 31}) {
        stageInPlay play;
        play.checkpointX = edge;
        play.start(grid, {}, 3);
        ASSERT_EQ(play.objects.gimmicks.size(), 1U);
        EXPECT_EQ(play.objects.gimmicks[0].state, objectState::finished) << edge;
    }
}

}  // namespace
}  // namespace komorebi
