// SPDX-License-Identifier: MIT
// The stage view drawing the objects from what the rules recorded, checked
// through the headless trace.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/stageInPlay.h"
#include "play/imageCatalogue.h"
#include "testSupport.h"
#include "view/background.h"
#include "view/stageView.h"

namespace komorebi {
namespace {

// Trace regions are "PATH LEFT TOP SRCX SRCY W H" and two more fields. Object pictures are looked
// for under this folder.
const std::string objectDir = "data/graph/gamaMain/object/";
// The remaining-objects counter: an icon at (10, 20), followed by one digit.
const std::string iconLine = "data/graph/gamaMain/etc/object_icon.png 10 20 0 0 64 32 1 0";
// The preview picture is left out of drawn, so placement previews do not disturb object
// comparisons.
const std::string ghostPicture = "object_prediction.png";

std::string digitLine(int digit) {
    // The counter digit is a 16 x 32 picture at (76, 20); its file name carries the digit.
    return "data/graph/gamaMain/etc/number" + std::to_string(digit) + ".png 76 20 0 0 16 32 1 0";
}

stageGrid emptyGrid(int columns, int rows) {
    // Cells are addressed grid[row][column]; every cell starts at code 0.
    return stageGrid(static_cast<std::size_t>(rows), std::vector<std::int32_t>(static_cast<std::size_t>(columns), 0));
}

class stageDrawTest : public test::worldTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the files are written into the test's own folder and the
        // images load through the platform it installed.
        test::worldTest::SetUp();
        test::writeGameData();
        registerGamePlayImages(images);
        view = std::make_unique<stageView>(images);
    }
    void TearDown() override {
        // Teardown runs in reverse order: the view, then the images it draws, then the base, which
        // uninstalls the platform and deletes the folder.
        view.reset();
        releaseImages(images);
        test::worldTest::TearDown();
    }

    // The objects of a stage whose cells are all gimmicks: no terrain is drawn.
    void build(const stageGrid& grid) {
        // The grid is also kept in play, because settleObjects and the view read it from there.
        play.grid = grid;
        play.objects.build(grid, 0);
    }

    // One frame's showing of the objects and the view drawing it; returns
    // what the showing returned and leaves the objects' regions in drawn
    // (the counter's too; not the background, the preview or the heroine).
    bool drawPass(int viewLeft, int viewRight) {
        play.viewLeft = viewLeft;
        play.viewRight = viewRight;
        play.showings = 1;
        // Animating runs before the trace is cleared, so only the view's own drawing is captured.
        // Its result says whether the pass ended early.
        const bool result = play.objects.animateObjects(viewRight, 0);
        platform_->clearTrace();
        view->draw(play, scenery);
        drawn.clear();
        for (const std::string& line : traceOps("drawRegion")) {
            // 11 is the length of "drawRegion ". This strips the frame number and op, leaving the
            // region text.
            const std::string region = line.substr(line.find("drawRegion ") + 11);
            // Only object and counter pictures are kept; background, terrain and heroine lines are
            // dropped.
            const bool object = region.find("/object/") != std::string::npos || region.find("/etc/") != std::string::npos;
            if (object && region.find(ghostPicture) == std::string::npos) drawn.push_back(region);
        }
        return result;
    }

    imageTable images;
    background scenery{&images};
    std::unique_ptr<stageView> view;
    stageInPlay play;
    std::vector<std::string> drawn;
};

TEST_F(stageDrawTest, stopsAtTheFirstGimmickAtOrRightOfTheViewEdge) {
    // Three rows, so that a second gimmick can sit in the same column below the switch.
    stageGrid grid = emptyGrid(23, 3);
    grid[0][19] = 11;  // left 608
    grid[0][20] = 12;  // left 656 until its first update
    grid[1][20] = 11;  // left 640, but listed after the switch
    build(grid);

    const std::string stone = objectDir + "stone.png 598 0 0 0 32 32 1 0";
    // With the view edge at 656, the switch at 656 is at or right of the edge, so the pass stops
    // there. The stone at 640 below it comes later in the list and is not drawn; the counter still
    // is. The first stone is drawn at 608 - 10 = 598.
    EXPECT_FALSE(drawPass(10, 656));
    EXPECT_EQ(drawn, (std::vector<std::string>{stone, iconLine, digitLine(8)}));

    // One pixel further, the switch is passed. It and the stone under it are both drawn at 640 -
    // 10 = 630, on rows 0 and 1.
    EXPECT_FALSE(drawPass(10, 657));
    EXPECT_EQ(drawn, (std::vector<std::string>{stone, objectDir + "switch_off.png 630 0 0 0 32 32 1 0",
                                               objectDir + "stone.png 630 32 0 0 32 32 1 0", iconLine, digitLine(8)}));
}

TEST_F(stageDrawTest, stoppedRockShowsItsFirstCellAndRollingRocksLoop) {
    stageGrid grid = emptyGrid(6, 3);
    grid[0][1] = 10;
    grid[0][2] = 10;
    grid[0][3] = 10;
    build(grid);
    // The first rock is stopped with its counter left at 25.
    play.objects.gimmicks[0].state = objectState::finished;
    play.objects.gimmicks[0].frameCounter = 25;
    play.objects.gimmicks[1].state = objectState::rollingLeft;
    play.objects.gimmicks[1].frameCounter = 9;
    play.objects.gimmicks[2].state = objectState::rollingLeft;
    play.objects.gimmicks[2].frameCounter = 39;

    // Columns 1, 2 and 3 are drawn at x 32, 64 and 96. The source x shows the cell: counter 25 on
    // the stopped rock gives cell 0 and the counter becomes 1; counter 9 gives src 32 and becomes
    // 10; counter 39 gives src 96 and wraps to 0.
    EXPECT_FALSE(drawPass(0, 640));

    ASSERT_GE(drawn.size(), 3U);
    EXPECT_EQ(drawn[0], objectDir + "rock.png 32 0 0 0 32 32 1 0");
    EXPECT_EQ(drawn[1], objectDir + "rock.png 64 0 32 0 32 32 1 0");
    EXPECT_EQ(drawn[2], objectDir + "rock.png 96 0 96 0 32 32 1 0");
    EXPECT_EQ(play.objects.gimmicks[0].frameCounter, 1);
    EXPECT_EQ(play.objects.gimmicks[1].frameCounter, 10);
    EXPECT_EQ(play.objects.gimmicks[2].frameCounter, 0);  // ended, so it starts over
}

TEST_F(stageDrawTest, pressedSwitchIsNotDrawn) {
    stageGrid grid = emptyGrid(6, 3);
    grid[0][1] = 12;
    grid[0][2] = 12;
    build(grid);
    // Only the first switch is marked pressed, so only the second one, at column 2, is drawn.
    play.objects.gimmicks[0].state = objectState::finished;

    drawPass(0, 640);

    EXPECT_EQ(drawn,
              (std::vector<std::string>{objectDir + "switch_off.png 64 0 0 0 32 32 1 0", iconLine, digitLine(8)}));
}

TEST_F(stageDrawTest, endOfTheSprungTrapEndsThePassEarly) {
    stageGrid grid = emptyGrid(6, 3);
    grid[0][1] = 13;
    grid[0][2] = 11;
    build(grid);
    // One placed square gives the pass a fifth region: the trap, the stone, the square, the icon
    // and the digit.
    play.objects.placeObject(objectKind::square, 16.0F, -16.0F, 400.0F);
    play.objects.triggerGimmick(0);

    // For the first 19 passes the sprung trap's strip is drawn at src 32 and the pass goes on.
    for (int pass = 1; pass <= 19; ++pass) {
        ASSERT_FALSE(drawPass(0, 640)) << pass;
        ASSERT_EQ(drawn.size(), 5U) << pass;
    }
    EXPECT_EQ(drawn[0], objectDir + "trap_work.png 32 0 32 0 32 32 1 0");

    // On the 20th pass the trap's strip ends. The pass stops right after drawing it, so the stone,
    // the square and the counter are all missing.
    EXPECT_TRUE(drawPass(0, 640));
    EXPECT_EQ(drawn, (std::vector<std::string>{objectDir + "trap_work.png 32 0 32 0 32 32 1 0"}));
    // Once ended it stays ended.
    EXPECT_TRUE(drawPass(0, 640));
    EXPECT_EQ(drawn.size(), 1U);
    // Out of view it no longer ends the pass.
    EXPECT_FALSE(drawPass(0, 33));
    EXPECT_EQ(drawn.size(), 3U);
}

TEST_F(stageDrawTest, placedObjectsAreAlwaysDrawnAndTheCounterShowsWhatIsLeft) {
    build(emptyGrid(20, 3));
    // Placed objects are positioned by their centre, and the left edge is x - 16 - viewLeft. The
    // square at 112 is drawn at 112 - 16 - 100 = -4, with top -16 - 16 = -32.
    play.objects.placeObject(objectKind::square, 112.0F, -16.0F, 400.0F);
    // The triangle at 2000 lies far past the view's right edge but is still drawn, at 1884.
    play.objects.placeObject(objectKind::triangle, 2000.0F, 50.0F, 400.0F);
    play.objects.placeObject(objectKind::square, 16.0F, 100.0F, 400.0F);

    // The counter starts at 8 and three objects are placed, so it shows 5.
    drawPass(100, 740);

    EXPECT_EQ(drawn,
              (std::vector<std::string>{objectDir + "square.png -4 -32 0 0 32 32 1 0",
                                        objectDir + "triangle_rises.png 1884 34 0 0 32 32 1 0",
                                        objectDir + "square.png -100 84 0 0 32 32 1 0", iconLine, digitLine(5)}));

    // Five more placements bring it to 8 placed, and the digit shows 0.
    for (int i = 0; i < 5; ++i) play.objects.placeObject(objectKind::square, 16.0F, 100.0F, 400.0F);
    drawPass(100, 740);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), digitLine(0));
}

TEST_F(stageDrawTest, groundStopsTheRockWhileFakeGroundKeepsItRolling) {
    // Code 1 is ground and code 4 is fake ground. Both are used as the wall in front of the rock,
    // and the floor row is solid ground in both cases.
    for (const int wall : {1, 4}) {
        stageGrid grid = emptyGrid(20, 5);
        for (auto& code : grid[3]) code = 1;
        grid[2][5] = wall;  // right edge at x 192
        grid[2][7] = 10;
        build(grid);
        // build runs again in each loop, so the reference is taken after it, to the new first
        // gimmick.
        const stageObject& rock = play.objects.gimmicks[0];
        for (int i = 1; i <= 33; ++i) {
            play.objects.moveObjects(0, 640, 0.0F);
            play.objects.settleObjects(play.grid, 640);
        }
        // After 33 frames the rock's centre is 208, so its left edge of 192 touches the wall's
        // right edge.
        EXPECT_EQ(rock.x, 208.0F) << wall;

        std::set<std::string> cells;
        // For 20 more frames the rock stays at 208. Against ground it shows only cell 0; against
        // fake ground its picture keeps cycling through cells 0, 1 and 2 while it stays in place.
        for (int i = 34; i <= 53; ++i) {
            play.objects.moveObjects(0, 640, 0.0F);
            play.objects.settleObjects(play.grid, 640);
            EXPECT_EQ(rock.x, 208.0F) << wall << " frame " << i;
            drawPass(0, 640);
            for (const std::string& region : drawn) {
                // Only the rock's own region at (192, 64), row 2, is collected.
                if (region.find("rock.png 192 64 ") != std::string::npos) cells.insert(region.substr(region.find("rock.png")));
            }
        }
        if (wall == 1) {
            EXPECT_EQ(cells, (std::set<std::string>{"rock.png 192 64 0 0 32 32 1 0"}));
        } else {
            EXPECT_EQ(cells, (std::set<std::string>{"rock.png 192 64 0 0 32 32 1 0", "rock.png 192 64 32 0 32 32 1 0",
                                                    "rock.png 192 64 64 0 32 32 1 0"}));
        }
    }
}

// In the second forest each threat's evening picture follows its day picture,
// at the same place and cell; in the first forest nothing is added.
TEST_F(stageDrawTest, theSecondForestDrawsEachThreatsEveningPictureOverItsDayOne) {
    // Eight columns, so every gimmick sits in view at column * 32.
    stageGrid grid = emptyGrid(8, 3);
    grid[0][1] = 11;  // stone
    grid[0][2] = 12;  // switch
    grid[0][3] = 10;  // rock
    grid[0][4] = 13;  // trap
    grid[0][5] = 9;   // meteor: one picture for both forests
    build(grid);
    play.objects.gimmicks[2].state = objectState::rollingLeft;
    // Counter 19 draws the rolling rock's third cell, src 64.
    play.objects.gimmicks[2].frameCounter = 19;
    const std::vector<std::string> day = {
        objectDir + "stone.png 32 0 0 0 32 32 1 0", objectDir + "switch_off.png 64 0 0 0 32 32 1 0",
        objectDir + "rock.png 96 0 64 0 32 32 1 0", objectDir + "trap.png 128 0 0 0 32 32 1 0",
        objectDir + "meteo.png 160 -24 0 0 32 32 1 0", iconLine, digitLine(8)};

    scenery.setStage(0);
    drawPass(0, 640);
    // The rolling rock in the third cell of its strip; the meteor waits above the top.
    EXPECT_EQ(drawn, day);

    // The earlier drawPass moved the rock's counter on, so it is set back to draw the same cell.
    play.objects.gimmicks[2].frameCounter = 19;
    // Stage 4 is the second forest. Each evening picture follows its day picture at the same place
    // and source cell; the meteor gets none.
    scenery.setStage(4);
    drawPass(0, 640);
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         day[0], objectDir + "stone_evening.png 32 0 0 0 32 32 1 0", day[1],
                         objectDir + "switch_off_evening.png 64 0 0 0 32 32 1 0", day[2],
                         objectDir + "rock_evening.png 96 0 64 0 32 32 1 0", day[3],
                         objectDir + "trap_evening.png 128 0 0 0 32 32 1 0", day[4], iconLine, digitLine(8)}));

    // A sprung trap's strip too.
    play.objects.triggerGimmick(3);
    drawPass(0, 640);
    ASSERT_GE(drawn.size(), 8U);
    // Springing the trap swaps both of its pictures for their working strips. These follow the
    // stone, switch and rock pairs, at indexes 6 and 7.
    EXPECT_EQ(drawn[6], objectDir + "trap_work.png 128 0 0 0 32 32 1 0");
    EXPECT_EQ(drawn[7], objectDir + "trap_work_evening.png 128 0 0 0 32 32 1 0");
}

// While she fails the objects are shown twice: under her and over her.
TEST_F(stageDrawTest, failingFramesDrawTheObjectsAgainOverHer) {
    stageGrid grid = emptyGrid(20, 3);
    grid[0][1] = 11;
    build(grid);
    play.viewLeft = 0;
    play.viewRight = 640;
    play.her.x = 100.0F;
    play.her.y = 200.0F;
    play.her.setAnimation(heroAnim::bump);
    play.her.shownFrame = 12;
    play.previewX = 16.0F;
    play.previewY = 16.0F;
    // Two showings are animated and then drawn. The order is: objects and counter, the preview,
    // the heroine, then the objects and counter again on top.
    play.showings = 2;
    // The casts to void discard the results of the two animation passes, showings 0 and 1.
    static_cast<void>(play.objects.animateObjects(640, 0));
    static_cast<void>(play.objects.animateObjects(640, 1));
    platform_->clearTrace();
    view->draw(play, scenery);
    std::vector<std::string> order;
    for (const std::string& line : traceOps("drawRegion")) {
        const std::string region = line.substr(line.find("drawRegion ") + 11);
        // Background lines are dropped, but the preview and the heroine are kept so their place in
        // the order is checked.
        if (region.find("/bg/") == std::string::npos) order.push_back(region);
    }
    const std::string stone = objectDir + "stone.png 32 0 0 0 32 32 1 0";
    // The preview at (16, 16) is drawn from its centre, at (0, 0). The heroine at (100, 200) is
    // drawn at (84, 184).
    EXPECT_EQ(order, (std::vector<std::string>{stone, iconLine, digitLine(8),
                                               objectDir + "object_prediction.png 0 0 0 0 32 32 1 0",
                                               "data/graph/gamaMain/player/bump.png 84 184 32 0 32 32 1 0", stone,
                                               iconLine, digitLine(8)}));

    // One showing otherwise: nothing over her.
    play.showings = 1;
    platform_->clearTrace();
    // With one showing, the heroine is the last thing drawn.
    view->draw(play, scenery);
    const std::vector<std::string> lines = traceOps("drawRegion");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("player/bump.png"), std::string::npos);
}

}  // namespace
}  // namespace komorebi
