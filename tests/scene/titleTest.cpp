// SPDX-License-Identifier: MIT
#include "scene/title.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/sceneFlow.h"
#include "play/gameMainSequence.h"
#include "resource/stageList.h"
#include "playWorld.h"
#include "resource/playerFiles.h"
#include "platform/text/textCodec.h"

namespace komorebi::test {
namespace {

// せってい, the options in the lower right corner: drawn last, over nothing of the menu.
const std::string optionsWord = "drawText 522 444 ffffff 82b982c182c482a2";

// One picture, stretched over the hovered item's box, marks the selection. startFrame covers
// (250,290)-(400,340) and endFrame covers (250,370)-(400,420).
const std::string framePath = "data/graph/title/select_frame.png";
const std::string startFrame = "drawStretched " + framePath + " 250 290 400 340 1";
const std::string endFrame = "drawStretched " + framePath + " 250 370 400 420 1";

// All tests use playWorld's fake platform: the mouse position and buttons are set before a step
// reads them.
class titleTest : public playWorld {};

// Probes the box edges. Both corners are inside (250,290 and 400,340), one pixel outside misses,
// and the gap from y 341 to 369 highlights nothing.
TEST_F(titleTest, pointerHighlightsTheItemUnderIt) {
    struct hoverCase {
        int x;
        int y;
        bool start;
        bool end;
    };
    const hoverCase cases[] = {
        {250, 290, true, false},  {400, 340, true, false}, {249, 300, false, false}, {300, 341, false, false},
        {300, 360, false, false}, {300, 370, false, true}, {400, 420, false, true},  {401, 400, false, false},
    };
    for (const hoverCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // A fresh scene for each case keeps hover and press state from carrying over.
        title scene;
        platform_->setMouse(c.x, c.y);
        EXPECT_EQ(step(scene), &scene);
        EXPECT_EQ(scene.hoverStart, c.start);
        EXPECT_EQ(scene.hoverEnd, c.end);
        std::vector<std::string> expected;
        if (c.start) expected.push_back(startFrame);
        if (c.end) expected.push_back(endFrame);
        EXPECT_EQ(opsInLastFrame("drawStretched"), expected);
    }
}

// With start hovered the frame is drawn before the item pictures, so it sits behind them. The
// options word is drawn after everything else.
TEST_F(titleTest, drawsBackgroundTitleFrameThenItems) {
    title scene;
    platform_->setMouse(300, 300);
    step(scene);
    std::vector<std::string> drawn;
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("draw", 0) == 0) drawn.push_back(call);
    }
    const std::vector<std::string> expected = {
        regionCall("data/graph/title/title_background.png", 0, 0, 0, 640, 480),
        regionCall("data/graph/title/title.png", 70, 75, 0, 500, 170),
        startFrame,
        regionCall("data/graph/title/game_start.png", 250, 290, 0, 150, 50),
        regionCall("data/graph/title/game_end.png", 250, 370, 0, 150, 50),
        optionsWord,
    };
    EXPECT_EQ(drawn, expected);
}

// Choosing needs a press that goes down over the item. A button held since it was off the items,
// and then released, chooses nothing.
TEST_F(titleTest, thePressOnAnItemChoosesNotAButtonDraggedOntoIt) {
    title scene;
    platform_->setMouse(10, 10);
    platform_->setButtons(mouseLeft);
    step(scene);
    EXPECT_FALSE(scene.confirmed);
    // Held down since off the items: moving onto start only highlights it.
    platform_->setMouse(300, 300);
    step(scene);
    EXPECT_TRUE(scene.hoverStart);
    EXPECT_FALSE(scene.confirmed);
    platform_->setButtons(0);
    step(scene);
    EXPECT_FALSE(scene.confirmed);
    // Pressed there: chosen in the frame it goes down, not at its release.
    platform_->setButtons(mouseLeft);
    step(scene);
    EXPECT_TRUE(scene.confirmed);
    // confirmDelay is still 60 in the press frame; the countdown begins with the next step.
    EXPECT_EQ(scene.confirmDelay, 60);
}

// Only the left button chooses: no mix of right and middle sets confirmed or touches the delay.
TEST_F(titleTest, rightAndMiddleButtonsChooseNothing) {
    title scene;
    platform_->setMouse(300, 300);
    for (const int buttons : {mouseRight, mouseMiddle, mouseRight | mouseMiddle, 0}) {
        platform_->setButtons(buttons);
        step(scene);
    }
    EXPECT_FALSE(scene.confirmed);
    EXPECT_EQ(scene.confirmDelay, 60);
}

// After the press frame, 60 steps return the scene itself with the frame frozen on start. The 61st
// returns a gameMainSequence at codeOpening.
TEST_F(titleTest, startTakesEffectOnTheSixtyFirstFrameAfterThePress) {
    title scene;
    platform_->setMouse(300, 300);
    // Down already in the title's first frame: that is its press.
    platform_->setButtons(mouseLeft);
    step(scene);
    ASSERT_TRUE(scene.confirmed);
    platform_->setButtons(0);
    // The highlight is frozen: moving onto end changes nothing.
    platform_->setMouse(300, 400);
    // Moving the mouse onto end during the countdown must not move the frame off start.
    for (int frame = 1; frame <= 60; ++frame) {
        ASSERT_EQ(step(scene), &scene) << frame;
        ASSERT_EQ(opsInLastFrame("drawStretched"), std::vector<std::string>{startFrame});
    }
    EXPECT_EQ(scene.confirmDelay, 0);
    std::unique_ptr<fwSequence> next(step(scene));
    ASSERT_NE(next.get(), &scene);
    auto* playThrough = dynamic_cast<gameMainSequence*>(next.get());
    ASSERT_NE(playThrough, nullptr);
    EXPECT_EQ(playThrough->currentCode, codeOpening);
    EXPECT_FALSE(scene.exitRequested);
}

// End returns no new scene: the 61st step still returns the title and only raises exitRequested,
// with the frame frozen on end.
TEST_F(titleTest, endRaisesTheExitRequestOnTheSixtyFirstFrame) {
    title scene;
    platform_->setMouse(300, 400);
    platform_->setButtons(mouseLeft);
    step(scene);
    ASSERT_TRUE(scene.confirmed);
    platform_->setButtons(0);
    platform_->setMouse(300, 300);
    for (int frame = 1; frame <= 60; ++frame) {
        ASSERT_EQ(step(scene), &scene);
        ASSERT_FALSE(scene.exitRequested) << frame;
    }
    EXPECT_EQ(step(scene), &scene);
    EXPECT_TRUE(scene.exitRequested);
    EXPECT_EQ(opsInLastFrame("drawStretched"), std::vector<std::string>{endFrame});
}

// State belongs to each instance. A title built after a confirmed one starts with nothing hovered
// or confirmed and a full delay of 60.
TEST_F(titleTest, aNewTitleStartsFresh) {
    {
        title first;
        platform_->setMouse(300, 300);
        platform_->setButtons(mouseLeft);
        step(first);
        platform_->setButtons(0);
        for (int frame = 0; frame < 30; ++frame) step(first);
    }
    title second;
    EXPECT_FALSE(second.hoverStart);
    EXPECT_FALSE(second.hoverEnd);
    EXPECT_FALSE(second.confirmed);
    EXPECT_EQ(second.confirmDelay, 60);
}

// Five pictures are loaded and five deleted, the select frame last.
TEST_F(titleTest, releasesItsPicturesAndTheFrame) {
    { title scene; }
    EXPECT_EQ(traceOps("loadImage").size(), 5U);
    const auto deleted = traceOps("deleteImage");
    ASSERT_EQ(deleted.size(), 5U);
    EXPECT_EQ(deleted.back().substr(deleted.back().find(' ') + 1), "deleteImage " + framePath);
}


// The bonus pack on the title: only when offered, then three items.

const std::string bonusPath = "data/graph/title/game_bonus.png";

// Without the offer the bonus picture is never loaded or drawn. Its would-be spot at y 365 then
// falls in the gap between start and end, so nothing is hovered.
TEST_F(titleTest, withoutTheOfferNoBonusPictureIsLoadedOrDrawn) {
    title scene({}, false);
    platform_->setMouse(325, 365);  // where the bonus item would be
    step(scene);
    for (const std::string& op : {std::string("loadImage"), std::string("drawRegion")}) {
        for (const std::string& call : traceOps(op)) EXPECT_EQ(call.find(bonusPath), std::string::npos) << call;
    }
    EXPECT_FALSE(scene.hoverBonus);
    EXPECT_FALSE(scene.hoverStart);
    EXPECT_FALSE(scene.hoverEnd);
}

// With the offer the three items stand 65 pixels apart from y 275: start, bonus, end.
TEST_F(titleTest, offeredTheBonusPackDrawsThreeItems) {
    title scene({}, true);
    platform_->setMouse(10, 10);
    step(scene);
    std::vector<std::string> items;
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("drawRegion data/graph/title/game_", 0) == 0) items.push_back(call);
    }
    const std::vector<std::string> expected = {
        regionCall("data/graph/title/game_start.png", 250, 275, 0, 150, 50),
        regionCall(bonusPath, 250, 340, 0, 150, 50),
        regionCall("data/graph/title/game_end.png", 250, 405, 0, 150, 50),
    };
    EXPECT_EQ(items, expected);
}

// The boxes are 50 high with 15-pixel gaps, at 275–325, 340–390 and 405–455. Edges are inside and
// gap rows hover nothing.
TEST_F(titleTest, offeredTheBonusPackEachItemHighlightsAlone) {
    struct hoverCase {
        int x;
        int y;
        bool start;
        bool bonus;
        bool end;
        const char* frame;
    };
    const hoverCase cases[] = {
        {300, 275, true, false, false, "250 275 400 325"},  {300, 325, true, false, false, "250 275 400 325"},
        {300, 332, false, false, false, nullptr},           {300, 340, false, true, false, "250 340 400 390"},
        {400, 390, false, true, false, "250 340 400 390"},  {300, 398, false, false, false, nullptr},
        {300, 405, false, false, true, "250 405 400 455"},  {300, 456, false, false, false, nullptr},
    };
    for (const hoverCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        title scene({}, true);
        platform_->setMouse(c.x, c.y);
        step(scene);
        EXPECT_EQ(scene.hoverStart, c.start);
        EXPECT_EQ(scene.hoverBonus, c.bonus);
        EXPECT_EQ(scene.hoverEnd, c.end);
        std::vector<std::string> expected;
        if (c.frame != nullptr) expected.push_back("drawStretched " + framePath + " " + c.frame + " 1");
        EXPECT_EQ(opsInLastFrame("drawStretched"), expected);
    }
}

// Two stage 0 maps are set up: 20 wide for the main pack in data/text and 24 wide in the bonus
// folder. Choosing bonus makes "bonus" current with its one stage, and a later start switches back
// to "text".
TEST_F(titleTest, choosingTheBonusItemPlaysTheBonusPackThenStartPlaysTheMainGameAgain) {
    writeFile("data/bonus/pack", "name,bonus\r\nstages,1\r\nsecondForest,0\r\n");
    writeStage(0, flatStage());  // data/text: the main game's stage 0
    // While the bonus pack is current, writeStage and writeGimmicks write into its folder.
    stages::usePack(stages::parsePack("bonus", "data/bonus/pack", "name,b\r\nstages,1\r\nsecondForest,0\r\n"));
    writeStage(0, flatStage(24));  // now data/bonus/map_0, a wider stage
    writeGimmicks(0, "");
    // The main pack is current again before the title is built, so it is the bonus choice itself
    // that must switch packs.
    stages::usePack(stages::mainPackDefault());
    {
        title scene({}, true);
        platform_->setMouse(300, 365);
        platform_->setButtons(mouseLeft);
        step(scene);
        ASSERT_TRUE(scene.confirmed);
        platform_->setButtons(0);
        for (int frame = 1; frame <= 60; ++frame) ASSERT_EQ(step(scene), &scene);
        std::unique_ptr<fwSequence> next(step(scene));
        ASSERT_NE(dynamic_cast<gameMainSequence*>(next.get()), nullptr);
        EXPECT_EQ(stages::current().id, "bonus");
        EXPECT_EQ(stages::count(), 1);
        EXPECT_EQ(static_cast<gameMainSequence&>(*next).context().grid[0].size(), 24U);
    }
    // A second title, with start chosen: the main pack and its 20-wide stage come back.
    title again({}, true);
    platform_->setMouse(300, 300);
    platform_->setButtons(mouseLeft);
    step(again);
    platform_->setButtons(0);
    for (int frame = 1; frame <= 60; ++frame) step(again);
    std::unique_ptr<fwSequence> next(step(again));
    ASSERT_NE(dynamic_cast<gameMainSequence*>(next.get()), nullptr);
    EXPECT_EQ(stages::current().id, "text");
    EXPECT_EQ(static_cast<gameMainSequence&>(*next).context().grid[0].size(), 20U);
}

// While bonusPackOffered is false, makeScene builds a title that does not offer the bonus.
TEST_F(titleTest, theBonusPackIsNotOfferedUntilTheMainGameIsCleared) {
    // The title the scene flow builds is the two-item menu while the offer stands closed.
    ASSERT_FALSE(bonusPackOffered());
    auto built = makeScene(sceneCode::title);
    auto* menu = dynamic_cast<title*>(built.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->offersBonus);
}

// With progress the title offers continue first and the other two stand closer.
class titleWithProgressTest : public titleTest {
protected:
    // SetUp records stage 3 as reached in the main pack and installs the in-memory store. TearDown
    // clears the stores before the base fixture's teardown, so later tests run without them.
    void SetUp() override {
        titleTest::SetUp();
        progress_.reachedStage(mainPack, 3);
        setPlayerStores(&progress_, nullptr);
    }
    void TearDown() override {
        setPlayerStores(nullptr, nullptr);
        titleTest::TearDown();
    }
    progressStore progress_;  // in memory: no folder
};

// Hex-encodes every byte as two lowercase digits, high nibble first; for example byte 0x82 gives
// "82".
std::string hexOf(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// With progress, continue stands first at y 265 and start and end move up to 325 and 385, each 60
// apart. The stage select's key text is drawn under the menu, before the options word.
TEST_F(titleWithProgressTest, drawsContinueAboveStartAndEnd) {
    title scene;
    EXPECT_TRUE(scene.offersContinue);
    platform_->setMouse(300, 280);
    step(scene);
    std::vector<std::string> drawn;
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("draw", 0) == 0) drawn.push_back(call);
    }
    const std::vector<std::string> expected = {
        regionCall("data/graph/title/title_background.png", 0, 0, 0, 640, 480),
        regionCall("data/graph/title/title.png", 70, 75, 0, 500, 170),
        "drawStretched " + framePath + " 250 265 400 315 1",
        regionCall("data/graph/title/game_continue.png", 250, 265, 0, 150, 50),
        regionCall("data/graph/title/game_start.png", 250, 325, 0, 150, 50),
        regionCall("data/graph/title/game_end.png", 250, 385, 0, 150, 50),
        // With the player's files kept, the stage select's key is named under the menu.
        "drawText 14 458 ffffff " + hexOf(utf8ToCp932("S: \u30b9\u30c6\u30fc\u30b8\u3092\u3048\u3089\u3093\u3067 \u308c\u3093\u3057\u3085\u3046")),
        optionsWord,
    };
    EXPECT_EQ(drawn, expected);
}

// The boxes are 265–315, 325–375 and 385–435 with edges inside. 264, 320, 380 and 436 fall outside
// all three.
TEST_F(titleWithProgressTest, eachItemAnswersWhereItIsDrawn) {
    struct hoverCase {
        int y;
        bool continues;
        bool start;
        bool end;
    };
    const hoverCase cases[] = {
        {264, false, false, false}, {265, true, false, false}, {315, true, false, false},  {320, false, false, false},
        {325, false, true, false},  {375, false, true, false}, {380, false, false, false}, {385, false, false, true},
        {435, false, false, true},  {436, false, false, false},
    };
    for (const hoverCase& c : cases) {
        SCOPED_TRACE(c.y);
        title scene;
        platform_->setMouse(300, c.y);
        step(scene);
        EXPECT_EQ(scene.hoverContinue, c.continues);
        EXPECT_EQ(scene.hoverStart, c.start);
        EXPECT_EQ(scene.hoverEnd, c.end);
    }
}

// Continue opens the reached stage 3 straight in codeGameMain with 3 lives, skipping the opening.
TEST_F(titleWithProgressTest, continueStartsTheReachedStageWithThreeLivesAndNoOpening) {
    writeStage(3, flatStage());
    writeGimmicks(3, "");
    title scene;
    platform_->setMouse(300, 290);
    platform_->setButtons(mouseLeft);
    step(scene);
    platform_->setButtons(0);
    for (int frame = 1; frame <= 60; ++frame) ASSERT_EQ(step(scene), &scene) << frame;
    std::unique_ptr<fwSequence> next(step(scene));
    auto* playThrough = dynamic_cast<gameMainSequence*>(next.get());
    ASSERT_NE(playThrough, nullptr);
    EXPECT_EQ(playThrough->currentCode, codeGameMain);
    EXPECT_EQ(playThrough->context().stageNumber, 3);
    EXPECT_EQ(playThrough->context().lives, 3);
}

// The scene reads the store while it is being built, so clearing the stores afterwards does not
// change it. An empty store offers no continue and keeps the two-item layout at 290 and 370.
TEST_F(titleTest, noProgressNoContinue) {
    progressStore nothingYet;
    setPlayerStores(&nothingYet, nullptr);
    title scene;
    setPlayerStores(nullptr, nullptr);
    EXPECT_FALSE(scene.offersContinue);
    EXPECT_EQ(scene.startArea.top, 290.0F);
    EXPECT_EQ(scene.endArea.top, 370.0F);
}

// With all four items they stand 56 apart from 258. The checks below step one scene across their
// middles (y 283 is 258 + 25) and across gaps: 311 lies between 308 and 314, and 479 is below
// end's 426–476.
TEST_F(titleWithProgressTest, withTheBonusPackTooFourItemsStandInOrder) {
    title scene({}, true);
    platform_->setMouse(10, 10);
    step(scene);
    std::vector<std::string> items;
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("drawRegion data/graph/title/game_", 0) == 0) items.push_back(call);
    }
    const std::vector<std::string> expected = {
        regionCall("data/graph/title/game_continue.png", 250, 258, 0, 150, 50),
        regionCall("data/graph/title/game_start.png", 250, 314, 0, 150, 50),
        regionCall("data/graph/title/game_bonus.png", 250, 370, 0, 150, 50),
        regionCall("data/graph/title/game_end.png", 250, 426, 0, 150, 50),
    };
    EXPECT_EQ(items, expected);
    // Each answers only inside its own frame; the gaps between them answer nothing.
    const struct {
        int y;
        bool* hover;
    } cases[] = {{283, &scene.hoverContinue}, {339, &scene.hoverStart}, {395, &scene.hoverBonus},
                 {451, &scene.hoverEnd},      {311, nullptr},           {479, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        platform_->setMouse(300, c.y);
        step(scene);
        for (bool* hover : {&scene.hoverContinue, &scene.hoverStart, &scene.hoverBonus, &scene.hoverEnd})
            EXPECT_EQ(*hover, hover == c.hover);
    }
}

}  // namespace
}  // namespace komorebi::test
