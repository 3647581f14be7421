// SPDX-License-Identifier: MIT
// What the game says over a stage in play: the stage's card and corner line,
// the flash of a refused click, and what a switch will do or has just done.
#include "play/stageNotices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/keyNames.h"
#include "platform/text/textCodec.h"
#include "play/gameMain.h"
#include "playWorld.h"

namespace komorebi::test {
namespace {

using rows = std::vector<std::vector<int>>;

// Start sign at (1, 13), ground on row 14 over earth.
rows groundRows(int columns) {
    // The same 16-row layout: start sign code 5 at column 1, row 13, then code 1 on row 14 and
    // code 2 on row 15 in every column.
    rows cells(16, std::vector<int>(static_cast<std::size_t>(columns), 0));
    cells[13][1] = 5;
    for (auto c = 0U; c < static_cast<unsigned>(columns); ++c) {
        cells[14][c] = 1;
        cells[15][c] = 2;
    }
    return cells;
}

class stageNoticesTest : public playWorld {
protected:
    void SetUp() override {
        playWorld::SetUp();
        // gameMain is built from shared's context, so shared must be made first.
        shared = std::make_unique<sharedPlayState>();
        game = std::make_unique<gameMain>(&shared->context);
    }
    void TearDown() override {
        // game goes first because it was built with a pointer into shared.
        game.reset();
        shared.reset();
        playWorld::TearDown();
    }
    // The files must be written before readStageGrid reads them. The context is aimed at this
    // fixture's play before enter, so the test can inspect the stage the game runs.
    void enterStage(int stageNumber, const rows& cells, const std::string& gimmickLines = "") {
        writeStage(stageNumber, cells);
        writeGimmicks(stageNumber, gimmickLines);
        shared->context.play = &play;
        shared->context.heroine = &play.her;
        shared->context.stageNumber = stageNumber;
        shared->context.grid = readStageGrid(stageNumber);
        game->enter();
    }
    // Counts exact matches of call among the op lines of the last frame only.
    int countInLastFrame(const std::string& op, const std::string& call) const {
        const auto calls = opsInLastFrame(op);
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // A click released over a screen point, in two frames.
    void clickAt(int x, int y) {
        platform_->setMouse(x, y);
        platform_->setButtons(mouseLeft);
        step(*game);
        platform_->setButtons(0);
        step(*game);
    }

    std::unique_ptr<sharedPlayState> shared;
    stageInPlay play;
    std::unique_ptr<gameMain> game;
};

// The text is converted to CP932 and written in hex, in colour fff2cf.
std::string titleCall(int x, int y, const std::string& utf8) {
    return "drawText " + std::to_string(x) + " " + std::to_string(y) + " fff2cf " + textHex(utf8ToCp932(utf8));
}

TEST_F(stageNoticesTest, aNewStageShowsItsCardOnceAndItsLineInTheCorner) {
    const std::string title = "ステージ 3";  // no name in the test pack
    // 8 pixels per CP932 byte. "ステージ 3" is four two-byte katakana plus a space and a digit, 10
    // bytes, giving 80. The corner line then starts at 552 on y 9 and the card at 280 on y 200.
    const int width = 8 * static_cast<int>(utf8ToCp932(title).size());
    const std::string corner = titleCall(632 - width, 9, title);
    const std::string card = titleCall(320 - width / 2, 200, title);
    enterStage(2, groundRows(60));
    step(*game);
    EXPECT_EQ(countInLastFrame("drawText", corner), 1);
    EXPECT_EQ(countInLastFrame("drawText", card), 1);
    // Steps until cardFrames frames have run in all, by which time the card must be gone.
    for (int frame = 2; frame <= stageNotices::cardFrames; ++frame) step(*game);
    EXPECT_EQ(countInLastFrame("drawText", card), 0) << "gone when its time is up";
    EXPECT_EQ(countInLastFrame("drawText", corner), 1) << "the corner stays";
    // A restart of the same stage has no card; the next stage has its own.
    game->enter();
    step(*game);
    EXPECT_EQ(countInLastFrame("drawText", card), 0);
    enterStage(3, groundRows(60));
    step(*game);
    EXPECT_EQ(countInLastFrame("drawText", titleCall(320 - width / 2, 200, "ステージ 4")), 1);
}

TEST_F(stageNoticesTest, aClickRefusedAtTheBlockLimitFlashesTheCounter) {
    // Matched as a prefix of the box call, the red box from (8, 18) to (96, 54); whatever follows
    // the colour is not checked.
    const std::string flash = "8 18 96 54 e03030 ";
    const auto flashes = [this, &flash] {
        for (const std::string& box : opsInLastFrame("drawBox"))
            if (box.rfind("drawBox " + flash, 0) == 0) return true;
        return false;
    };
    enterStage(0, groundRows(60));
    // Eight blocks far ahead of her: each one is taken.
    for (int block = 0; block < 8; ++block) {
        // Four per row at x 400 to 496, on rows y 200 and 232.
        clickAt(400 + 32 * (block % 4), 200 + 32 * (block / 4));
        EXPECT_FALSE(flashes()) << "block " << block;
    }
    ASSERT_EQ(play.objects.remainingBlocks(), 0);
    clickAt(500, 100);
    EXPECT_TRUE(flashes()) << "the ninth is refused";
    for (int frame = 0; frame < stageNotices::refusedFrames; ++frame) step(*game);
    EXPECT_FALSE(flashes()) << "and the flash ends";
}

TEST_F(stageNoticesTest, aSwitchShowsWhatItWillRewriteWhenPointedAtOrWithTab) {
    rows cells = groundRows(30);
    cells[13][6] = 12;
    // The switch in column 6 puts ground at (12, 13) and takes it from (9, 14).
    enterStage(0, cells, "6,1,12,13\r\n6,0,9,14\r\n");
    // Cell (12, 13) is at pixels (384, 416). The tint covers that cell, and the dark box covers
    // cell (9, 14) at x 288 to 320, y 448 to 480.
    const std::string becomesGround = regionCall("data/graph/gamaMain/object/ground1.png", 12 * 32, 13 * 32, 0, 32, 32);
    const std::string tintedGround = "drawBox 384 416 416 448 ff9030 60";
    const std::string emptied = "drawBox 288 448 320 480 000000 130";
    struct pointCase {
        const char* what;
        int x;
        int y;
        bool tab;
        bool shown;
    };
    // The switch cell spans x 192 to 224 and y 416 to 448. (197, 446) is inside it, (229, 421) is
    // in column 7 and (197, 389) is in row 12.
    const pointCase cases[] = {
        {"pointing at the switch", 6 * 32 + 5, 13 * 32 + 30, false, true},
        {"pointing beside it", 7 * 32 + 5, 13 * 32 + 5, false, false},
        {"pointing above it", 6 * 32 + 5, 12 * 32 + 5, false, false},
        {"Tab held, pointing elsewhere", 500, 50, true, true},
    };
    for (const pointCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform_->setMouse(c.x, c.y);
        if (c.tab) setKey(keys::tab, true);
        step(*game);
        const auto regions = opsInLastFrame("drawRegion");
        EXPECT_EQ(std::count(regions.begin(), regions.end(), becomesGround), c.shown ? 1 : 0);
        EXPECT_EQ(countInLastFrame("drawBox", tintedGround), c.shown ? 1 : 0);
        EXPECT_EQ(countInLastFrame("drawBox", emptied), c.shown ? 1 : 0);
        // Tab is let go with one more step, so the next case starts without it.
        if (c.tab) {
            setKey(keys::tab, false);
            step(*game);
        }
    }
}

TEST_F(stageNoticesTest, aPressedSwitchLightsTheCellsItRewrote) {
    rows cells = groundRows(30);
    cells[13][6] = 12;
    enterStage(0, cells, "6,1,12,13\r\n");
    // The pointer rests far from the switch for the whole walk.
    platform_->setMouse(600, 20);
    const auto lit = [this] { return countInLastFrame("drawBox", "drawBox 384 416 416 448 fff6d2 100") == 1; };
    int frames = 0;
    // Steps until cell (12, 13) turns to ground, for at most 2000 frames; on every frame before
    // that, the cell must not be lit.
    while (play.grid[13][12] != 1 && frames < 2000) {
        step(*game);
        ++frames;
        if (play.grid[13][12] != 1) {
            ASSERT_FALSE(lit()) << "before the press, frame " << frames;
        }
    }
    ASSERT_EQ(play.grid[13][12], 1);
    EXPECT_TRUE(lit()) << "the frame of the press";
    // After pressedFrames more frames, no box of the lit colour is drawn.
    for (int frame = 0; frame < stageNotices::pressedFrames; ++frame) step(*game);
    const auto boxes = opsInLastFrame("drawBox");
    EXPECT_TRUE(std::none_of(boxes.begin(), boxes.end(),
                             [](const std::string& box) { return box.find("fff6d2") != std::string::npos; }))
        << "over after a moment";
}

// A clear keeps the blocks it took for the lives screen: those that scrolled
// away count, a refused click does not.
TEST_F(stageNoticesTest, aClearCountsTheBlocksPlacedSinceTheStart) {
    // Stage 5 is written because a clear of stage 4 moves on to it.
    writeStage(5, groundRows(30));
    writeGimmicks(5, "");
    enterStage(4, groundRows(30));
    // Nine clicks at (16, 100), column 0 behind her start: eight are taken and the ninth is
    // refused.
    for (int block = 0; block < 9; ++block) clickAt(16, 100);  // stacked behind her, the ninth refused
    int frames = 0;
    int code = codeGameMain;
    // Runs until update returns another code, for at most 4000 frames; the clear here ends with
    // codeDead.
    while (code == codeGameMain && frames < 4000) {
        code = step(*game);
        ++frames;
    }
    ASSERT_EQ(code, codeDead);
    EXPECT_TRUE(play.objects.placedObjects.size() < 8U) << "some scrolled away";
    const attemptResult& attempt = shared->context.lastAttempt;
    EXPECT_TRUE(attempt.cleared);
    EXPECT_EQ(attempt.stageNumber, 4);
    // All eight placed blocks count, though fewer are left in the list and the refused ninth adds
    // nothing.
    EXPECT_EQ(attempt.blocksUsed, 8);
}

}  // namespace
}  // namespace komorebi::test
