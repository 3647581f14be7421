// SPDX-License-Identifier: MIT
// H in practice: asked, the hint holds the stage still while it thinks; H
// again cancels the search and play goes on at once.
#include <gtest/gtest.h>

#include "platform/input/keyNames.h"
#include "play/gameMain.h"
#include "playWorld.h"

namespace komorebi {
namespace {

class practiceHintKeyTest : public test::playWorld {
protected:
    void TearDown() override {
        hintBudgetInUse() = hintBudget{};
        playWorld::TearDown();
    }
};

TEST_F(practiceHintKeyTest, hAgainWhileItThinksCancelsAndPlayGoesOn) {
    // Walls every seven columns and the clear as the only goal, with no budget: a search that does not end alone.
    std::vector<std::vector<int>> rows(16, std::vector<int>(120, 0));
    rows[13][1] = 5;
    for (int column = 0; column < 120; ++column) {
        rows[14][static_cast<std::size_t>(column)] = 1;
        rows[15][static_cast<std::size_t>(column)] = 2;
    }
    for (int column = 12; column < 110; column += 7) rows[13][static_cast<std::size_t>(column)] = 1;
    rows[13][118] = 7;
    test::writeStage(0, rows);
    test::writeGimmicks(0, "");
    hintBudgetInUse() = hintBudget{0, 0.0, 200'000, false, false, 0};
    test::sharedPlayState shared;
    stageInPlay play;
    shared.context.play = &play;
    shared.context.practice = true;
    gameMain game(&shared.context);
    game.enter();
    for (int i = 0; i < 10; ++i) step(game);
    const int h = keys::letter('h');
    setKey(h, true);
    step(game);
    ASSERT_EQ(shared.context.hint.state(), practiceHint::status::thinking);
    EXPECT_TRUE(shared.context.tally.hinted);
    const float x = play.her.x;
    const int frames = shared.context.tally.frames;
    setKey(h, false);
    for (int i = 0; i < 5; ++i) step(game);
    EXPECT_EQ(play.her.x, x);  // held while it thinks
    EXPECT_EQ(shared.context.tally.frames, frames);
    setKey(h, true);
    step(game);
    EXPECT_EQ(shared.context.hint.state(), practiceHint::status::idle);
    setKey(h, false);
    for (int i = 0; i < 5; ++i) step(game);
    EXPECT_GT(play.her.x, x);
    EXPECT_GT(shared.context.tally.frames, frames);
}

}  // namespace
}  // namespace komorebi
