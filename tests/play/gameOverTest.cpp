// SPDX-License-Identifier: MIT
#include "play/gameOver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/input/inputScript.h"
#include "playWorld.h"

namespace komorebi::test {
namespace {

// Path of the selection frame; each drawStretched call in these tests names it, so the frame's
// corners can be compared as plain text.
const std::string framePath = "data/graph/title/select_frame.png";

// The fixture adds nothing of its own and inherits the shared play world unchanged.
class gameOverTest : public playWorld {};

// She is first set facing left and falling, so that enter visibly resets the fall while keeping
// the facing.
TEST_F(gameOverTest, enterCrouchesTheHeroineInTheMiddleKeepingHerFacing) {
    sharedPlayState state;
    gameOver screen(&state.context);
    state.heroine.faceLeft = true;
    state.heroine.falling = true;
    screen.enter();
    // Her x and y are the centre of her 32 by 32 cell: the crouch is drawn at 320 - 16 = 304 and
    // 416 - 16 = 400.
    EXPECT_EQ(state.heroine.x, 320.0F);
    EXPECT_EQ(state.heroine.y, 416.0F);
    EXPECT_EQ(state.heroine.anim, heroAnim::crouch);
    EXPECT_FALSE(state.heroine.falling);
    EXPECT_TRUE(state.heroine.faceLeft);
    // With the mouse at 0,0, neither button is hovered, so the step is a plain idle frame with no
    // frame drawn.
    platform_->setMouse(0, 0);
    EXPECT_EQ(step(screen), codeGameOver);
    // A still pose: her counter does not move.
    EXPECT_EQ(opsInLastFrame("drawRegion").back(),
              regionCall("data/graph/gamaMain/player/crouch.png", 304, 400, 0, 32, 32, true));
    // One step later the counter is still 0, which shows that the crouch is a still picture rather
    // than an animation.
    EXPECT_EQ(state.heroine.animCounter, 0);
}

// Each case is one button: where to click it, which way she then faces, where she is before and
// after her exit step, the code and lives that the exit gives, and the frame's corners.
struct choiceCase {
    const char* name;
    int x;
    int y;
    bool faceLeft;
    float lastX;  // after 176 walking steps, still on screen
    float exitX;  // after the 177th
    int code;
    // Lives start at 0 and stay 0 until the exit step; only the continue choice sets them to 3.
    int livesAfter;
    const char* frame;
};

TEST_F(gameOverTest, choiceStandsHerUpAndWalksHerOffToItsSide) {
    // She walks 2 px a step: from 320, 176 steps give 320 + 352 = 672, or 320 - 352 = -32, and the
    // 177th step gives 674 or -34. The frames are the 200 by 50 buttons at 220,225 and 220,295.
    const choiceCase cases[] = {
        {"continue", 320, 250, false, 672.0F, 674.0F, codeDead, 3, "220 225 420 275"},
        {"game over", 320, 320, true, -32.0F, -34.0F, codeTitle, 0, "220 295 420 345"},
    };
    for (const choiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        sharedPlayState state;
        // Zero lives let the continue case prove that the choice restored them, and the game over
        // case prove that it left them alone.
        state.context.lives = 0;
        // Starting her on the opposite side makes it visible that the choice turns her.
        state.heroine.faceLeft = !c.faceLeft;
        gameOver screen(&state.context);
        screen.enter();

        // Each click point is the centre of its button, for example 320,250 inside 220..420 by
        // 225..275.
        ASSERT_EQ(click(screen, c.x, c.y), codeGameOver);
        EXPECT_TRUE(screen.chosen);
        EXPECT_EQ(state.heroine.faceLeft, c.faceLeft);
        EXPECT_EQ(state.heroine.anim, heroAnim::standup);
        // Standing up takes 20 frames, the frame of the choice included.
        for (int i = 1; i < 20; ++i) {
            ASSERT_EQ(step(screen), codeGameOver);
            EXPECT_EQ(state.heroine.anim, heroAnim::standup);
        }
        // The twentieth step after the click is the first standing frame, and she has not moved
        // yet, so walking starts on the step after it.
        ASSERT_EQ(step(screen), codeGameOver);
        EXPECT_EQ(state.heroine.anim, heroAnim::stand);
        EXPECT_EQ(state.heroine.x, 320.0F);

        for (int i = 1; i <= 176; ++i) ASSERT_EQ(step(screen), codeGameOver) << "step " << i;
        EXPECT_EQ(state.heroine.x, c.lastX);
        EXPECT_EQ(state.heroine.anim, heroAnim::walk);
        EXPECT_EQ(state.context.lives, 0);
        // Only the step that takes her past 672 or -32 returns the choice's code.
        EXPECT_EQ(step(screen), c.code);
        EXPECT_EQ(state.heroine.x, c.exitX);
        EXPECT_EQ(state.context.lives, c.livesAfter);

        // She is drawn walking, mirrored when she leaves to the left; the
        // frame stays around the chosen button.
        const auto drawn = opsInLastFrame("drawRegion");
        // rfind with a start position of 0 is a prefix test: the last drawRegion call must be the
        // walk strip.
        EXPECT_EQ(drawn.back().rfind("drawRegion data/graph/gamaMain/player/walk.png ", 0), 0U) << drawn.back();
        // The last character of the call is the mirror flag: '1' when she leaves to the left.
        EXPECT_EQ(drawn.back().back(), c.faceLeft ? '1' : '0');
        EXPECT_EQ(opsInLastFrame("drawStretched"),
                  std::vector<std::string>{"drawStretched " + framePath + " " + c.frame + " 0"});
    }
}

TEST_F(gameOverTest, theKeysOrAPadChooseWhereTheMouseIsNot) {
    struct keyCase {
        const char* name;
        // Enter and pad A confirm. From no selection, one down picks continue, a second down picks
        // game over, and up picks game over.
        std::string script;  // frames after entering
        bool faceLeft;       // game over walks her off to the left
    };
    const keyCase cases[] = {
        {"down, enter", "1 keydown down\n2 keyup down\n3 keydown return\n4 keyup return\n", false},
        {"down twice, enter", "1 keydown down\n2 keyup down\n3 keydown down\n4 keyup down\n5 keydown return\n6 keyup return\n", true},
        {"up, pad a", "1 keydown up\n2 keyup up\n3 pad press a\n4 pad release a\n", true},
        {"pad down, pad a", "1 pad press down\n2 pad release down\n3 pad press a\n4 pad release a\n", false},
    };
    for (const keyCase& c : cases) {
        SCOPED_TRACE(c.name);
        sharedPlayState state;
        state.context.lives = 0;
        state.heroine.faceLeft = !c.faceLeft;
        gameOver screen(&state.context);
        screen.enter();
        // The script's frames counted from now.
        std::string shifted;
        std::istringstream lines(c.script);
        for (std::string line; std::getline(lines, line);) {
            // Each line's leading frame number is shifted by the current frame, so that "1 keydown
            // down" at frame 40 becomes "41 keydown down"; substr(space) keeps the rest of the
            // line, leading space included.
            const std::size_t space = line.find(' ');
            shifted += std::to_string(platform_->frame() + std::stoi(line.substr(0, space))) + line.substr(space) + "\n";
        }
        platform_->setScript(parseInputScript(shifted));
        // The mouse is parked off both buttons, so only the keys and the pad can make the choice.
        platform_->setMouse(0, 0);
        // Seven steps cover the longest script, whose last event is on its sixth frame.
        for (int i = 0; i < 7; ++i) step(screen);
        EXPECT_TRUE(screen.chosen);
        EXPECT_EQ(state.heroine.faceLeft, c.faceLeft);
        // overQuit equals faceLeft because the game over choice is the one that walks her off to
        // the left.
        EXPECT_EQ(screen.overQuit, c.faceLeft);
    }
}

TEST_F(gameOverTest, clicksAfterTheChoiceAreIgnored) {
    sharedPlayState state;
    gameOver screen(&state.context);
    screen.enter();
    // The first click chooses continue; every later click aims at the game over button.
    ASSERT_EQ(click(screen, 320, 250), codeGameOver);
    // Clicking game over now changes neither the choice nor the frame.
    for (int i = 0; i < 30; ++i) click(screen, 320, 320);
    EXPECT_TRUE(screen.overContinue);
    EXPECT_FALSE(screen.overQuit);
    EXPECT_FALSE(state.heroine.faceLeft);
    // An x past 320 shows that she stood up and went on walking to the right despite the later
    // clicks.
    EXPECT_GT(state.heroine.x, 320.0F);
    EXPECT_EQ(opsInLastFrame("drawStretched"),
              std::vector<std::string>{"drawStretched " + framePath + " 220 225 420 275 0"});
    // No getMousePosition call in the last frame shows that the screen stops reading the pointer
    // once a choice is made.
    EXPECT_EQ(opsInLastFrame("getMousePosition"), std::vector<std::string>{});
}

TEST_F(gameOverTest, nothingHappensAwayFromTheButtons) {
    struct pointCase {
        int x;
        int y;
        const char* frame;
    };
    // Each off-button point is one pixel outside a button: 219 and 421 flank the 220..420 span,
    // 224 is above 225, 285 lies in the gap between 275 and 295, and 346 is below 345. The two
    // corner points show that the edges themselves count as inside.
    const pointCase cases[] = {
        {219, 250, ""},
        {421, 250, ""},
        {320, 224, ""},
        {320, 285, ""},
        {320, 346, ""},
        {220, 225, "220 225 420 275"},
        {420, 345, "220 295 420 345"},
    };
    for (const pointCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        sharedPlayState state;
        gameOver screen(&state.context);
        screen.enter();
        platform_->setMouse(c.x, c.y);
        step(screen);
        const auto stretched = opsInLastFrame("drawStretched");
        // An empty frame string marks a point off both buttons.
        if (*c.frame == '\0') {
            EXPECT_TRUE(stretched.empty());
            // A click there returns the same code and leaves her crouching, unchosen.
            EXPECT_EQ(click(screen, c.x, c.y), codeGameOver);
            EXPECT_FALSE(screen.chosen);
            EXPECT_EQ(state.heroine.anim, heroAnim::crouch);
        } else {
            EXPECT_EQ(stretched, std::vector<std::string>{"drawStretched " + framePath + " " + c.frame + " 0"});
        }
    }
}

// With the mouse at 300,300 over the game over button, the frame is drawn right after the
// background, behind the logo and both buttons; she is drawn last.
TEST_F(gameOverTest, drawsBackToFront) {
    sharedPlayState state;
    gameOver screen(&state.context);
    screen.enter();
    platform_->setMouse(300, 300);
    step(screen);
    std::vector<std::string> drawn;
    // Only the calls whose names begin with "draw" are kept, so other platform calls in the frame
    // do not disturb the order.
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("draw", 0) == 0) drawn.push_back(call);
    }
    const std::vector<std::string> expected = {
        regionCall("data/graph/gamaMain/gameover/white_background.png", 0, 0, 0, 640, 480),
        "drawStretched " + framePath + " 220 295 420 345 0",
        regionCall("data/graph/gamaMain/gameover/gameover_logo.png", 70, 75, 0, 500, 90),
        regionCall("data/graph/gamaMain/gameover/continue.png", 220, 225, 0, 200, 50),
        regionCall("data/graph/gamaMain/gameover/gameover.png", 220, 295, 0, 200, 50),
        regionCall("data/graph/gamaMain/player/crouch.png", 304, 400, 0, 32, 32),
    };
    EXPECT_EQ(drawn, expected);
}

}  // namespace
}  // namespace komorebi::test
