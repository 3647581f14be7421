// SPDX-License-Identifier: MIT
#include "play/pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "playWorld.h"

namespace komorebi::test {
namespace {

// Path of the selection frame, as named in each drawStretched call below.
const std::string framePath = "data/graph/title/select_frame.png";

class pauseTest : public playWorld {};

// Each case is a pointer position and what that point yields: the hovered index (99 off every
// area), the code a left click returns, and the frame's corners.
struct pauseCase {
    int x;
    int y;
    int hovered;
    int code;           // what a left click there returns
    const char* frame;  // the stretched frame's corners, or "" for none
};

TEST_F(pauseTest, clickOnEachAreaReturnsItsCodeAndFramesIt) {
    // Areas include their edges: resume spans 245..395 by 225..275, back to the title spans
    // 170..470 by 295..345, and quit spans 170..470 by 365..415, wider than its 150-wide picture.
    const pauseCase cases[] = {
        {245, 225, 0, codeGameMain, "245 225 395 275"},  // resume, top-left edge
        {395, 275, 0, codeGameMain, "245 225 395 275"},  // resume, bottom-right edge
        {244, 250, 99, codePause, ""},                   // just left of resume
        {320, 276, 99, codePause, ""},                   // just below resume
        {170, 295, 1, codeTitle, "170 295 470 345"},     // back to the title, corner
        {200, 390, 2, codeQuit, "170 365 470 415"},      // quit area, outside its picture
        {470, 415, 2, codeQuit, "170 365 470 415"},      // quit, far corner
        {10, 10, 99, codePause, ""},
    };
    for (const pauseCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        sharedPlayState state;
        pause screen(&state.context);
        screen.enter();
        EXPECT_EQ(click(screen, c.x, c.y), c.code);
        EXPECT_EQ(screen.hovered, c.hovered);
        const auto stretched = opsInLastFrame("drawStretched");
        if (*c.frame == '\0') {
            EXPECT_TRUE(stretched.empty());
        } else {
            ASSERT_EQ(stretched.size(), 1U);
            EXPECT_EQ(stretched[0], "drawStretched " + framePath + " " + c.frame + " 0");
        }
    }
}

// The frame matches the 300 by 50 quit area, not the narrower picture drawn inside it.
TEST_F(pauseTest, quitAreaFrameIsStretchedTo300By50) {
    sharedPlayState state;
    pause screen(&state.context);
    screen.enter();
    platform_->setMouse(200, 390);
    step(screen);
    const auto stretched = opsInLastFrame("drawStretched");
    ASSERT_EQ(stretched.size(), 1U);
    std::istringstream words(stretched[0]);
    std::string op;
    std::string path;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    words >> op >> path >> left >> top >> right >> bottom;
    EXPECT_EQ(right - left, 300);
    EXPECT_EQ(bottom - top, 50);
}

// The press lands on resume and the release lands on quit; the release position alone decides, so
// the result is quit.
TEST_F(pauseTest, onlyThePositionAtTheReleaseCounts) {
    sharedPlayState state;
    pause screen(&state.context);
    screen.enter();
    platform_->setMouse(320, 250);  // over resume
    platform_->setButtons(mouseLeft);
    EXPECT_EQ(step(screen), codePause);
    EXPECT_EQ(screen.hovered, 0);
    platform_->setMouse(320, 390);  // over quit
    platform_->setButtons(0);
    EXPECT_EQ(step(screen), codeQuit);
}

// Holding the left button returns nothing for five frames, and its release then resumes. After
// enter again, releasing the right and middle buttons leaves the screen on pause.
TEST_F(pauseTest, heldButtonAndOtherButtonsDoNothing) {
    sharedPlayState state;
    pause screen(&state.context);
    screen.enter();
    platform_->setMouse(320, 250);
    platform_->setButtons(mouseLeft);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(step(screen), codePause);
    platform_->setButtons(0);
    EXPECT_EQ(step(screen), codeGameMain);

    screen.enter();
    platform_->setButtons(mouseRight | mouseMiddle);
    step(screen);
    platform_->setButtons(0);
    EXPECT_EQ(step(screen), codePause);
}

// The click takes the left release out of state.latch, so a second poll of the same latch finds
// nothing.
TEST_F(pauseTest, theReleaseIsConsumedFromTheSharedLatch) {
    sharedPlayState state;
    pause screen(&state.context);
    screen.enter();
    ASSERT_EQ(click(screen, 320, 250), codeGameMain);
    // The next screen polling the same latch in the same state sees no click.
    EXPECT_FALSE(pollMouseReleases(state.latch).left);
}

// With the mouse at 320,320 over back to the title, the frame comes after the background and the
// pause logo but before the three buttons; the options text is drawn last.
TEST_F(pauseTest, drawsBackToFrontWithTheFrameBehindTheButtons) {
    sharedPlayState state;
    pause screen(&state.context);
    screen.enter();
    platform_->setMouse(320, 320);
    step(screen);
    std::vector<std::string> drawn;
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("draw", 0) == 0) drawn.push_back(call);
    }
    const std::vector<std::string> expected = {
        regionCall("data/graph/gamaMain/pause/black_background.png", 0, 0, 0, 640, 480),
        regionCall("data/graph/gamaMain/pause/pause.png", 185, 55, 0, 270, 90),
        "drawStretched " + framePath + " 170 295 470 345 0",
        regionCall("data/graph/title/game_start.png", 245, 225, 0, 150, 50),
        regionCall("data/graph/gamaMain/pause/title_back.png", 170, 295, 0, 300, 50),
        regionCall("data/graph/title/game_end.png", 245, 365, 0, 150, 50),
        "drawText 287 440 ffffff 82b982c182c482a2",  // せってい: the options, below the three
    };
    EXPECT_EQ(drawn, expected);
}

// A visit that ended in resume does not carry its code into the next visit: after enter, an idle
// step returns the pause code.
TEST_F(pauseTest, enterStartsEveryVisitAtThePauseCode) {
    sharedPlayState state;
    pause screen(&state.context);
    screen.enter();
    ASSERT_EQ(click(screen, 320, 250), codeGameMain);
    screen.enter();
    platform_->setMouse(10, 10);
    EXPECT_EQ(step(screen), codePause);
}

// The frame image is loaded in the constructor, as the last load, and deleted only when the screen
// is destroyed.
TEST_F(pauseTest, selectionFrameLivesAsLongAsTheScreen) {
    {
        sharedPlayState state;
        pause screen(&state.context);
        EXPECT_NE(traceOps("loadImage").back().find(framePath), std::string::npos);
        EXPECT_TRUE(traceOps("deleteImage").empty());
    }
    const auto deleted = traceOps("deleteImage");
    ASSERT_FALSE(deleted.empty());
    EXPECT_NE(std::find_if(deleted.begin(), deleted.end(),
                           [](const std::string& line) { return line.find(framePath) != std::string::npos; }),
              deleted.end());
}

}  // namespace
}  // namespace komorebi::test
