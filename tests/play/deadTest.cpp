// SPDX-License-Identifier: MIT
#include "play/dead.h"

#include <gtest/gtest.h>

#include "playWorld.h"

namespace komorebi::test {
namespace {

class deadTest : public playWorld {};

std::string digitAt(int digit, int centreX) {
    return regionCall("data/graph/gamaMain/etc/number" + std::to_string(digit) + ".png", centreX - 8, 224, 0, 16, 32);
}

TEST_F(deadTest, showsTheRetryIconAndUpToTwoDigitsOfTheLives) {
    struct livesCase {
        int lives;
        std::vector<std::string> digits;
    };
    const livesCase cases[] = {
        {0, {digitAt(0, 340)}},
        {3, {digitAt(3, 340)}},
        {9, {digitAt(9, 340)}},
        {10, {digitAt(1, 340), digitAt(0, 360)}},
        {12, {digitAt(1, 340), digitAt(2, 360)}},
        {99, {digitAt(9, 340), digitAt(9, 360)}},
        {100, {digitAt(0, 340)}},  // tens of 10 are dropped, the last digit stays
        {123, {digitAt(3, 340)}},
        {-1, {}},
    };
    for (const livesCase& c : cases) {
        SCOPED_TRACE(c.lives);
        sharedPlayState state;
        state.context.lives = c.lives;
        dead screen(&state.context);
        screen.enter();
        step(screen);
        const auto drawn = opsInLastFrame("drawRegion");
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[0], regionCall("data/graph/gamaMain/etc/replay_icon.png", 268, 224, 0, 64, 32));
        EXPECT_EQ(std::vector<std::string>(drawn.begin() + 1, drawn.end()), c.digits);
    }
}

TEST_F(deadTest, returnsToTheGameplayOnTheHundredAndEightiethFrame) {
    sharedPlayState state;
    dead screen(&state.context);
    screen.enter();
    EXPECT_EQ(stepWhile(screen, codeDead, 500), 180);
    // The next visit counts from the start again.
    screen.enter();
    EXPECT_EQ(stepWhile(screen, codeDead, 500), 180);
}

TEST_F(deadTest, clicksCannotCutItShort) {
    sharedPlayState state;
    dead screen(&state.context);
    screen.enter();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(click(screen, 320, 240), codeDead);
    EXPECT_EQ(stepWhile(screen, codeDead, 500), 140);
}

TEST_F(deadTest, enterRereadsTheLives) {
    sharedPlayState state;
    dead screen(&state.context);
    state.context.lives = 5;
    screen.enter();
    state.context.lives = 7;
    step(screen);
    EXPECT_EQ(opsInLastFrame("drawRegion").back(), digitAt(5, 340));
    screen.enter();
    step(screen);
    EXPECT_EQ(opsInLastFrame("drawRegion").back(), digitAt(7, 340));
}

}  // namespace
}  // namespace komorebi::test
