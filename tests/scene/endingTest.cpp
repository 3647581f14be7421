// SPDX-License-Identifier: MIT
#include "scene/ending.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/fatalError.h"
#include "platform/text/textCodec.h"
#include "playWorld.h"
#include "scene/title.h"

namespace komorebi::test {
namespace {

// Pictures under this directory belong to the ending itself. The English edition takes its word
// and title pictures from data/en, but the expectations below still take team_logo.png from here.
const std::string endingDir = "data/graph/ending/";

// Builds on playWorld, which supplies the fake platform, its per-frame call trace and the step and
// click helpers. The three helpers below drive one ending scene through its phases.
class endingTest : public playWorld {
protected:
    // Clicks until the walk scene starts; returns false if it never does.
    bool clickIntoWalk(ending& scene) {
        // Each click advances the story by one line, and phase leaves 0 only when a click lands on
        // a walk-starting line. The cap of ten clicks keeps a story with no such line from looping
        // forever.
        for (int i = 0; i < 10 && scene.phase == 0; ++i) click(scene, 0, 0);
        return scene.phase == 1;
    }
    // Frames until the heroine reaches the house (700 from the start of the walk).
    int walkToHouse(ending& scene) {
        int frames = 0;
        // walkArmed stays set while the heroine walks, so the count of steps is the walk's length.
        // It is 700 for the story in the first test, and the cap of 1000 bounds a walk that never
        // ends.
        while (scene.walkArmed && frames < 1000) {
            step(scene);
            ++frames;
        }
        return frames;
    }
    // The calls of the last frame that draw the given picture file.
    std::vector<std::string> drawsOf(const std::string& file) const {
        std::vector<std::string> found;
        // Matching "/name " with the slash and the trailing space takes whole file names only, so
        // the match is on the picture's file name and not on any other part of the call.
        for (const auto& call : opsInLastFrame("drawRegion")) {
            if (call.find("/" + file + " ") != std::string::npos) found.push_back(call);
        }
        return found;
    }
};

// The whole run is driven by the digit that ends each story line. Phase 0 is the story screen, a
// line ending in 1 leads into the walk (phase 1), and a line ending in 2 leads on to the credits
// (phase 2). A click on the settled credits hands over a title scene.
TEST_F(endingTest, storyWalkAndCreditsFollowTheMarkers) {
    // The final digit is not drawn: "Hello0" is shown as "Hello".
    writeFile("data/text/ending", "Hello0\r\nWalk1\r\nHome2\r\n");
    ending scene;
    EXPECT_EQ(scene.line, "Hello0");
    // Returning the scene itself means it carries on; any other pointer is the next scene.
    EXPECT_EQ(step(scene), &scene);
    EXPECT_EQ(opsInLastFrame("drawText"), std::vector<std::string>{"drawText 10 450 000000 " + textHex("Hello")});

    // Reaching the marker-1 line only arms the walk, and phase stays 0 until the following click.
    click(scene, 0, 0);
    EXPECT_EQ(scene.line, "Walk1");
    EXPECT_EQ(scene.lineKind, 1);
    EXPECT_TRUE(scene.walkArmed);
    EXPECT_EQ(scene.phase, 0);

    click(scene, 0, 0);
    ASSERT_EQ(scene.phase, 1);
    // The walk's first frame is the one after the click's frame; the mouse check below starts from
    // it.
    const int walkStart = platform_->frame() + 1;
    // The walk ends when walkArmed clears, 700 steps in, with the heroine at x 400 and the line
    // after it shown.
    EXPECT_EQ(walkToHouse(scene), 700);
    EXPECT_EQ(scene.heroine.x, 400.0F);
    EXPECT_EQ(scene.line, "Home2");
    EXPECT_EQ(scene.lineKind, 2);

    // After she arrives, the walk scene holds for 200 more steps and gives way to the story screen
    // on the 201st.
    for (int frame = 1; frame <= 200; ++frame) {
        step(scene);
        ASSERT_EQ(scene.phase, 1) << frame;
    }
    step(scene);
    EXPECT_EQ(scene.phase, 0);
    // The mouse was left alone for the whole walk scene.
    for (int frame = walkStart; frame < platform_->frame(); ++frame) {
        ASSERT_TRUE(opsInFrame(frame, "getMouseButtons").empty()) << frame;
    }
    EXPECT_EQ(opsInLastFrame("drawText"), std::vector<std::string>{"drawText 10 450 000000 " + textHex("Home")});

    // A click on the marker-2 line starts the credits with scrolling on.
    click(scene, 0, 0);
    ASSERT_EQ(scene.phase, 2);
    EXPECT_TRUE(scene.scrolling);
    // Scrolling is still on after 594 steps (logo at 151) and ends on step 595. Ten more steps
    // leave the four positions checked below.
    for (int frame = 1; frame <= 594; ++frame) step(scene);
    EXPECT_EQ(scene.logoY, 151);
    EXPECT_TRUE(scene.scrolling);
    step(scene);
    EXPECT_FALSE(scene.scrolling);
    for (int frame = 0; frame < 10; ++frame) step(scene);
    EXPECT_EQ(scene.logoY, 150);
    EXPECT_EQ(scene.titleY, 270);
    EXPECT_EQ(scene.wordY, 430);
    EXPECT_EQ(scene.creditsY, -95);

    // The returned scene is a new object owned here; unique_ptr deletes it at the end of the test.
    std::unique_ptr<fwSequence> next(click(scene, 0, 0));
    ASSERT_NE(next.get(), &scene);
    EXPECT_NE(dynamic_cast<title*>(next.get()), nullptr);
}

// Setting phase to 2 skips straight to the credits' first frame. There the five text lines stand
// 20 pixels apart at x 260 in white, followed by the logo, the title and the word picture, stacked
// further down.
TEST_F(endingTest, creditsAreDrawnInWhiteAboveThePictures) {
    ending scene;
    scene.phase = 2;
    step(scene);
    // The platform draws CP932 text, so the expected headings and names are converted from UTF-8
    // before being hex-encoded.
    const std::string programmers = utf8ToCp932("プログラマー");
    const std::string artists = utf8ToCp932("グラフィッカー");
    std::vector<std::string> drawn;
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("draw", 0) == 0) drawn.push_back(call);
    }
    const std::vector<std::string> expected = {
        "drawText 260 500 ffffff " + textHex(programmers),
        "drawText 260 520 ffffff " + textHex(utf8ToCp932(creditNames[0])),
        "drawText 260 540 ffffff " + textHex(utf8ToCp932(creditNames[1])),
        "drawText 260 560 ffffff " + textHex(artists),
        "drawText 260 580 ffffff " + textHex(utf8ToCp932(creditNames[2])),
        regionCall(endingDir + "team_logo.png", 160, 585, 0, 320, 320),
        regionCall("data/graph/title/title.png", 70, 780, 0, 500, 170),
        regionCall(endingDir + "ending_word.png", 200, 1000, 0, 240, 50),
    };
    EXPECT_EQ(drawn, expected);
    // Every credit name starts with two spaces, which sets it in under its heading.
    for (const char* name : creditNames) EXPECT_EQ(std::string(name).rfind("  ", 0), 0U);
    // Converted, not passed through: the code page differs from UTF-8.
    EXPECT_NE(programmers, std::string("プログラマー"));
}

// The English edition reads its story from data/en/text and its title and word pictures from
// data/en/graph. Its headings are English, and englishCreditNames are drawn without conversion.
TEST_F(endingTest, theEnglishEditionShowsItsOwnStoryPicturesAndCredits) {
    writePng("data/en/graph/ending/ending_word.png", 240, 50);
    writePng("data/en/graph/title/title.png", 500, 170);
    writeFile("data/en/text/ending", "Home at last.0\r\nHello!1\r\nThe end.2\r\n");
    ending scene(dataEdition(language::english));
    step(scene);
    EXPECT_EQ(scene.line, "Home at last.0");
    // The walk starts on the second line here, the first one ending in 1.
    ASSERT_TRUE(clickIntoWalk(scene));
    EXPECT_EQ(scene.line, "Hello!1");
    // Jumps to the credits without finishing the walk.
    scene.phase = 2;
    step(scene);
    std::vector<std::string> drawn;
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("draw", 0) == 0) drawn.push_back(call);
    }
    const std::vector<std::string> expected = {
        "drawText 260 500 ffffff " + textHex("Programming"),
        "drawText 260 520 ffffff " + textHex(englishCreditNames[0]),
        "drawText 260 540 ffffff " + textHex(englishCreditNames[1]),
        "drawText 260 560 ffffff " + textHex("Pictures"),
        "drawText 260 580 ffffff " + textHex(englishCreditNames[2]),
        regionCall(endingDir + "team_logo.png", 160, 585, 0, 320, 320),
        regionCall("data/en/graph/title/title.png", 70, 780, 0, 500, 170),
        regionCall("data/en/graph/ending/ending_word.png", 200, 1000, 0, 240, 50),
    };
    EXPECT_EQ(drawn, expected);
    for (const char* name : englishCreditNames) EXPECT_EQ(std::string(name).rfind("  ", 0), 0U);
}

// A click while the credits still move ends the scene at once and returns a title. logoY reads 743
// afterwards, with no step taken.
TEST_F(endingTest, aClickWhileTheCreditsMoveGoesToTheTitle) {
    ending scene;
    scene.phase = 2;
    scene.scrolling = true;
    std::unique_ptr<fwSequence> next(click(scene, 0, 0));
    EXPECT_NE(dynamic_cast<title*>(next.get()), nullptr);
    EXPECT_EQ(scene.logoY, 743);
}

// Clicks past the last line keep it on screen and start nothing: lineKind stays 0, walkArmed stays
// false and phase stays 0.
TEST_F(endingTest, aClickPastTheEndOfTheStoryChangesNothing) {
    writeFile("data/text/ending", "A0\r\nB0\r\n");
    ending scene;
    click(scene, 0, 0);
    EXPECT_EQ(scene.line, "B0");
    for (int i = 0; i < 3; ++i) {
        click(scene, 0, 0);
        EXPECT_EQ(scene.line, "B0");
        EXPECT_EQ(scene.phase, 0);
        EXPECT_EQ(scene.lineKind, 0);
        EXPECT_FALSE(scene.walkArmed);
    }
}

// The digit of the line shown at construction is never read, so "A1" starts no walk. A marker
// takes effect only when a click moves onto its line.
TEST_F(endingTest, theFirstLinesMarkerIsNeverExamined) {
    writeFile("data/text/ending", "A1\r\n");
    ending scene;
    click(scene, 0, 0);
    click(scene, 0, 0);
    EXPECT_EQ(scene.lineKind, 0);
    EXPECT_EQ(scene.phase, 0);
}

// Here the line shown on arrival ("C0") carries no 2, so lineKind keeps the 1 of "Go1". Each later
// click re-enters the walk scene for a single step, and it returns to the story at once, still
// showing "C".
TEST_F(endingTest, withoutTheMarkerTwoAtArrivalTheWalkSceneReturnsAtOnce) {
    writeFile("data/text/ending", "A0\r\nGo1\r\nC0\r\n");
    ending scene;
    ASSERT_TRUE(clickIntoWalk(scene));
    walkToHouse(scene);
    EXPECT_EQ(scene.line, "C0");
    EXPECT_EQ(scene.lineKind, 1);
    for (int frame = 0; frame <= 200; ++frame) step(scene);
    ASSERT_EQ(scene.phase, 0);
    for (int i = 0; i < 2; ++i) {
        click(scene, 0, 0);
        EXPECT_EQ(scene.phase, 1);
        step(scene);
        EXPECT_EQ(scene.phase, 0);
        EXPECT_EQ(scene.lineKind, 1);
        EXPECT_EQ(opsInLastFrame("drawText"), std::vector<std::string>{"drawText 10 450 000000 " + textHex("C")});
    }
}

// A click made during the walk is neither read nor queued. After the walk scene returns, ten idle
// steps stay in phase 0, and only a fresh click starts the credits.
TEST_F(endingTest, aClickDuringTheWalkIsNotRemembered) {
    writeFile("data/text/ending", "A0\r\nGo1\r\nHome2\r\n");
    ending scene;
    ASSERT_TRUE(clickIntoWalk(scene));
    for (int frame = 0; frame < 100; ++frame) step(scene);
    click(scene, 0, 0);
    walkToHouse(scene);
    for (int frame = 0; frame <= 200; ++frame) step(scene);
    ASSERT_EQ(scene.phase, 0);
    for (int frame = 0; frame < 10; ++frame) step(scene);
    EXPECT_EQ(scene.phase, 0);
    click(scene, 0, 0);
    EXPECT_EQ(scene.phase, 2);
}

// The last byte is cut from every line, whatever it is. "x" becomes empty text, which the trace
// writes as "-", and "AB" becomes "A".
TEST_F(endingTest, theLastByteOfEveryLineIsHidden) {
    writeFile("data/text/ending", "x\r\nAB\r\n");
    ending scene;
    step(scene);
    EXPECT_EQ(opsInLastFrame("drawText"), std::vector<std::string>{"drawText 10 450 000000 -"});
    click(scene, 0, 0);
    EXPECT_EQ(opsInLastFrame("drawText"), std::vector<std::string>{"drawText 10 450 000000 " + textHex("A")});
}

// The story screen is drawn in this order: three 1280-wide layers at x -320, and 20 ground tiles
// at x 0 to 608 (centres 16 to 624 minus 16). Then her standing picture, the house over her, the
// message box, and the text last.
TEST_F(endingTest, storyScreenDrawsHerBeforeTheHouse) {
    ending scene;
    step(scene);
    std::vector<std::string> drawn;
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("draw", 0) == 0) drawn.push_back(call);
    }
    std::vector<std::string> expected = {
        regionCall("data/graph/gamaMain/bg/main_background1.png", -320, 0, 0, 1280, 480),
        regionCall("data/graph/gamaMain/bg/main_backforest1.png", -320, 0, 0, 1280, 480),
        regionCall("data/graph/gamaMain/bg/main_forest1.png", -320, 0, 0, 1280, 480),
    };
    for (int x = 16; x < 656; x += 32) {
        expected.push_back(regionCall("data/graph/gamaMain/object/ground1.png", x - 16, 416, 0, 32, 32));
    }
    expected.push_back(regionCall("data/graph/gamaMain/player/stand.png", 34, 384, 0, 32, 32));
    expected.push_back(regionCall(endingDir + "house.png", 320, 96, 0, 320, 320));
    expected.push_back(regionCall("data/graph/etc/message_box.png", 0, 435, 0, 640, 45));
    expected.push_back(drawn.back());
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(drawn.back().rfind("drawText 10 450 000000 ", 0), 0U);
}

// The door and wolf animations run off doorCounter and wolfCounter. The click's own frame already
// draws the walk, so the count of draws starts at 1, with the counters at 5 and 6.
TEST_F(endingTest, doorAndWolvesFollowTheirSharedCounters) {
    writeFile("data/text/ending", "A0\r\nGo1\r\nHome2\r\n");
    ending scene;
    // The frame of the click already draws the walk scene: that is draw 1.
    ASSERT_TRUE(clickIntoWalk(scene));
    EXPECT_EQ(scene.doorCounter, 5);
    EXPECT_EQ(scene.wolfCounter, 6);
    // Steps until `done` reaches `draws`. Because `done` is shared between calls, each call
    // carries on from the previous one.
    const auto stepTo = [&](int draws, int& done) {
        for (; done < draws; ++done) step(scene);
    };
    int draws = 1;
    stepTo(25, draws);
    // At draw 25 the opening door shows the cell at source x 88 (third of the 44-wide cells), and
    // at draw 26 its last one at 132.
    EXPECT_EQ(drawsOf("open_door.png"),
              std::vector<std::string>{regionCall(endingDir + "open_door.png", 358, 350, 88, 44, 64)});
    stepTo(26, draws);  // the last cell of the opening door
    EXPECT_EQ(drawsOf("open_door.png"),
              std::vector<std::string>{regionCall(endingDir + "open_door.png", 358, 350, 132, 44, 64)});
    stepTo(36, draws);
    EXPECT_EQ(scene.doorCounter, 39);
    stepTo(44, draws);
    EXPECT_EQ(scene.wolfStage, 0);
    // wolfStage turns 1 on draw 45 with wolfCounter at 49, and wolf2 is not drawn in that frame
    // yet.
    stepTo(45, draws);
    EXPECT_EQ(scene.wolfStage, 1);
    EXPECT_EQ(scene.wolfCounter, 49);
    EXPECT_TRUE(drawsOf("wolf2.png").empty());
    // wolf2 starts on its last cell and loops from there.
    stepTo(46, draws);
    EXPECT_TRUE(drawsOf("wolf1.png").empty());
    EXPECT_EQ(drawsOf("wolf2.png"),
              std::vector<std::string>{regionCall(endingDir + "wolf2.png", 331, 369, 128, 32, 32)});
    EXPECT_EQ(scene.wolfCounter, 0);
    // On arrival the closing door begins from the opening's count, showing its cell at x 44, and
    // neither wolves nor the opening door are drawn.
    walkToHouse(scene);
    // Closing starts from the opening's count: its second cell, no wolves.
    EXPECT_EQ(drawsOf("close_door.png"),
              std::vector<std::string>{regionCall(endingDir + "close_door.png", 358, 350, 44, 44, 64)});
    EXPECT_TRUE(drawsOf("wolf2.png").empty());
    EXPECT_TRUE(drawsOf("open_door.png").empty());
    // The house is drawn over her.
    const auto calls = opsInLastFrame("drawRegion");
    const auto house = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& c) { return c.find("/house.png ") != std::string::npos; });
    const auto her = std::find_if(calls.begin(), calls.end(),
                                  [](const std::string& c) { return c.find("/walk.png ") != std::string::npos; });
    ASSERT_NE(house, calls.end());
    ASSERT_NE(her, calls.end());
    EXPECT_LT(her - calls.begin(), house - calls.begin());
}

// Construction opens the story file and shows the cursor once. Destruction closes the file and
// deletes 17 images.
TEST_F(endingTest, destructionClosesTheStoryAndReleasesThePictures) {
    {
        ending scene;
        EXPECT_EQ(platform_->openFileCount(), 1);
        EXPECT_EQ(traceOps("showCursor").size(), 1U);
    }
    EXPECT_EQ(platform_->openFileCount(), 0);
    EXPECT_EQ(traceOps("deleteImage").size(), 17U);
}

// The story file is opened in the constructor, so its absence throws fatalError there. The message
// names the path and the open mode.
TEST_F(endingTest, aMissingStoryIsFatal) {
    std::filesystem::remove("data/text/ending");
    try {
        ending scene;
        FAIL() << "no error";
    } catch (const fatalError& message) {
        EXPECT_STREQ(message.what(), "data/text/endingをrでオープンできませんでした。");
    }
}

}  // namespace
}  // namespace komorebi::test
