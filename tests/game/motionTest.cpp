// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objectLists.h"
#include "rulesSupport.h"

namespace komorebi {
namespace {

using test::emptyGrid;
using test::fillRow;

// The two terrain steps of one frame with the view at the stage start.
void frame(objectLists& stage, const stageGrid& grid, float heroineX = 0.0F) {
    // moveObjects takes the view's left and right edges and the heroine's x. settleObjects then
    // checks the moved objects against the terrain up to the same right edge, so within a frame
    // motion always comes before landing.
    stage.moveObjects(0, 640, heroineX);
    stage.settleObjects(grid, 640);
}

TEST(motionTest, placedObjectsLeftOfTheViewAreDroppedAndTheNextOneStillMoves) {
    objectLists stage;
    stage.build(emptyGrid(40, 15), 0);
    // Kinds 98 and 99 are the square and triangle blocks. At x 16 the box spans 0..32, so the
    // right edge 32 lies left of the view edge 40.
    stage.placeObject(static_cast<objectKind>(98), 16.0F, -16.0F, 400.0F);  // right 32
    stage.placeObject(static_cast<objectKind>(99), 16.0F, -16.0F, 400.0F);  // right 32
    stage.placeObject(static_cast<objectKind>(98), 24.0F, -16.0F, 400.0F);  // right 40: touches the edge, stays
    stage.placeObject(static_cast<objectKind>(99), 300.0F, -16.0F, 400.0F);

    // Objects whose right edge is below the first argument (40) are removed. Removing two
    // neighbours in a row must not make the loop skip the x 24 block that follows them.
    stage.moveObjects(40, 680, 0.0F);

    ASSERT_EQ(stage.placedObjects.size(), 2U);
    EXPECT_EQ(stage.placedObjects[0].x, 24.0F);
    // Survivors fall 6 pixels, so -16 becomes -10, and the box follows: bottom = y + 16 = 6.
    EXPECT_EQ(stage.placedObjects[0].y, -10.0F);
    EXPECT_EQ(stage.placedObjects[0].bottom, 6.0F);
    EXPECT_EQ(stage.placedObjects[1].x, 300.0F);
    EXPECT_EQ(stage.placedObjects[1].y, -10.0F);
}

TEST(motionTest, placedObjectFallsSixPixelsAFrameUntilItsTarget) {
    objectLists stage;
    stage.build(emptyGrid(20, 15), 0);
    stage.placeObject(static_cast<objectKind>(98), 112.0F, -16.0F, 17.0F);
    for (int i = 0; i < 5; ++i) stage.moveObjects(0, 640, 0.0F);
    // After five frames y is -16 + 5 × 6 = 14, still short of the target 17, so the state stays
    // falling (1).
    EXPECT_EQ(stage.placedObjects[0].y, 14.0F);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[0].state), 1);
    stage.moveObjects(0, 640, 0.0F);
    // A sixth step of 6 would reach 20, past the target, so y is clamped to 17 and the object
    // rests (state 0).
    EXPECT_EQ(stage.placedObjects[0].y, 17.0F);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[0].state), 0);
    EXPECT_EQ(stage.placedObjects[0].top, 1.0F);
    EXPECT_EQ(stage.placedObjects[0].bottom, 33.0F);
    stage.moveObjects(0, 640, 0.0F);
    // A resting object is no longer moved.
    EXPECT_EQ(stage.placedObjects[0].y, 17.0F);
}

TEST(motionTest, gimmicksFromTheFirstOneRightOfTheViewAreNotMoved) {
    stageGrid grid = emptyGrid(40, 4);
    grid[0][0] = 10;  // right 32: left of the view
    grid[0][1] = 10;
    grid[0][25] = 12;  // left 816 until its first update
    grid[1][25] = 10;  // left 800, listed after the switch
    objectLists stage;
    stage.build(grid, 0);

    // The rock in column 0 (right edge 32 < 40) is removed. The pass stops at the switch, whose
    // left 816 lies beyond the right edge 810, so the rock listed after it is untouched even
    // though its left 800 is in view.
    stage.moveObjects(40, 810, 0.0F);

    ASSERT_EQ(stage.gimmicks.size(), 3U);
    EXPECT_EQ(stage.gimmicks[0].x, 48.0F);
    // This is the column-1 rock, built at y 16 and moved down 6.
    EXPECT_EQ(stage.gimmicks[0].y, 22.0F);
    EXPECT_EQ(stage.gimmicks[1].left, 816.0F);
    // Still at its built y 48, the centre of row 1.
    EXPECT_EQ(stage.gimmicks[2].y, 48.0F);

    stage.moveObjects(40, 816, 0.0F);
    // At edge 816 the switch is no longer beyond the edge. Its first update gives it the switch
    // box (left = x - 10 = 806), and the rock behind it now falls to 54.
    EXPECT_EQ(stage.gimmicks[1].left, 806.0F);
    EXPECT_EQ(stage.gimmicks[2].y, 54.0F);
}

struct meteorStartCase {
    float heroineX;
    int state;
};

TEST(motionTest, meteorStartsWhenTheHeroineIsWithinSixteenPixelsOfItsLeftEdge) {
    // The meteor's left edge is 320, so it starts once heroineX exceeds 320 - 16 = 304. At 304 it
    // does not start, at 304.5 it does, and there is no upper limit.
    const meteorStartCase cases[] = {{0.0F, 0}, {304.0F, 0}, {304.5F, 1}, {320.0F, 1}, {600.0F, 1}};
    for (const meteorStartCase& item : cases) {
        stageGrid grid = emptyGrid(20, 8);
        grid[3][10] = 9;  // x 336, left 320
        objectLists stage;
        stage.build(grid, 0);
        stage.moveObjects(0, 640, item.heroineX);
        EXPECT_EQ(static_cast<int>(stage.gimmicks[0].state), item.state) << item.heroineX;
        // The frame that starts the meteor only changes its state, so it stays at its built y of
        // -8.
        EXPECT_EQ(stage.gimmicks[0].y, -8.0F) << item.heroineX;
        stage.moveObjects(0, 640, item.heroineX);
        // Only a started meteor falls 6 on the following frame.
        EXPECT_EQ(stage.gimmicks[0].y, item.state == 1 ? -2.0F : -8.0F) << item.heroineX;
    }
}

TEST(motionTest, meteorOutOfViewWaitsEvenWithTheHeroineNear) {
    stageGrid grid = emptyGrid(40, 8);
    grid[3][25] = 9;  // left 800
    objectLists stage;
    stage.build(grid, 0);
    // Its left edge 800 lies beyond the right edge 799, so the pass never reaches it however close
    // the heroine is.
    stage.moveObjects(0, 799, 800.0F);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[0].state), 0);
    stage.moveObjects(0, 800, 800.0F);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[0].state), 1);
}

TEST(motionTest, rockMovesByItsState) {
    stageGrid grid = emptyGrid(20, 8);
    grid[2][5] = 10;
    objectLists stage;
    stage.build(grid, 0);
    stageObject& rock = stage.gimmicks[0];
    // From each state: 0 becomes 1 without moving, 1 falls 6, 3 rolls 1 pixel left, and 99 stays
    // put. In every case left = x - 16 is refreshed.
    const int states[] = {0, 1, 3, 99};
    const float wantX[] = {176.0F, 176.0F, 175.0F, 176.0F};
    const float wantY[] = {80.0F, 86.0F, 80.0F, 80.0F};
    const int wantState[] = {1, 1, 3, 99};
    for (int i = 0; i < 4; ++i) {
        rock.x = 176.0F;
        rock.y = 80.0F;
        rock.state = static_cast<objectState>(states[i]);
        stage.moveObjects(0, 640, 0.0F);
        EXPECT_EQ(rock.x, wantX[i]) << states[i];
        EXPECT_EQ(rock.y, wantY[i]) << states[i];
        EXPECT_EQ(static_cast<int>(rock.state), wantState[i]) << states[i];
        EXPECT_EQ(rock.left, wantX[i] - 16.0F) << states[i];
    }
}

struct floorCase {
    int code;
    float restY;
};

TEST(motionTest, placedObjectStopsOnTheFirstFloorEvenAboveItsTarget) {
    // The square at x 112 lies in column 3. Only codes 1 and 8 stop it, at 160 - 16 = 144; with
    // any other code it falls on to its target 336. Eighty frames of 6 pixels are more than the 59
    // needed to go from -16 to 336.
    const floorCase cases[] = {{1, 144.0F}, {8, 144.0F}, {2, 336.0F}, {3, 336.0F}, {4, 336.0F}, {0, 336.0F}};
    for (const floorCase& item : cases) {
        stageGrid grid = emptyGrid(20, 15);
        grid[5][3] = item.code;  // top edge at y 160
        objectLists stage;
        stage.build(grid, 0);
        stage.placeObject(static_cast<objectKind>(98), 112.0F, -16.0F, 336.0F);
        for (int i = 0; i < 80; ++i) frame(stage, grid);
        EXPECT_EQ(stage.placedObjects[0].y, item.restY) << item.code;
        EXPECT_EQ(static_cast<int>(stage.placedObjects[0].state), 0) << item.code;
        EXPECT_EQ(stage.placedObjects[0].bottom, item.restY + 16.0F) << item.code;
    }
}

TEST(motionTest, placedObjectLandsInTheFrameItsBottomEntersTheFloor) {
    stageGrid grid = emptyGrid(20, 15);
    grid[5][3] = 1;
    objectLists stage;
    stage.build(grid, 0);
    stage.placeObject(static_cast<objectKind>(99), 112.0F, -16.0F, 336.0F);
    for (int i = 0; i < 26; ++i) frame(stage, grid);
    // After 26 frames y is -16 + 156 = 140, and the bottom edge 156 is still above the floor's top
    // edge at 160.
    EXPECT_EQ(stage.placedObjects[0].y, 140.0F);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[0].state), 1);
    frame(stage, grid);  // bottom 162 lies in row 5: set back onto its top edge
    EXPECT_EQ(stage.placedObjects[0].y, 144.0F);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[0].state), 0);
    // A resting object stays even when the floor goes away.
    grid[5][3] = 0;
    for (int i = 0; i < 5; ++i) frame(stage, grid);
    EXPECT_EQ(stage.placedObjects[0].y, 144.0F);
}

TEST(motionTest, rockRollsFallsIntoAGapLandsAndRollsOn) {
    stageGrid grid = emptyGrid(20, 8);
    // fillRow is called as (grid, row, first column, last column, code).
    fillRow(grid, 3, 6, 19, 1);  // upper floor
    fillRow(grid, 5, 0, 5, 1);   // lower floor left of it
    grid[2][10] = 10;
    objectLists stage;
    stage.build(grid, 0);
    const stageObject& rock = stage.gimmicks[0];

    // The rock is built at x 336, y 80, with its bottom 96 on the upper floor. The first frame
    // starts it without moving it, and settling finds the floor, so it rolls (state 3).
    frame(stage, grid);
    EXPECT_EQ(static_cast<int>(rock.state), 3);
    EXPECT_EQ(rock.y, 80.0F);
    EXPECT_EQ(rock.x, 336.0F);
    // After 160 frames of 1 pixel, x is 336 - 160 = 176, and the right edge 192 is still over
    // column 6.
    for (int i = 2; i <= 161; ++i) frame(stage, grid);
    EXPECT_EQ(rock.x, 176.0F);
    EXPECT_EQ(static_cast<int>(rock.state), 3);

    frame(stage, grid);  // its lower right corner is over the gap
    // At x 175 the right edge 191 lies in column 5, which has no floor in row 3, so settling sets
    // the rock falling without moving it.
    EXPECT_EQ(rock.x, 175.0F);
    EXPECT_EQ(rock.y, 80.0F);
    EXPECT_EQ(static_cast<int>(rock.state), 1);
    for (int i = 163; i <= 172; ++i) frame(stage, grid);
    EXPECT_EQ(rock.x, 175.0F);
    // Ten falls of 6 take y from 80 to 140.
    EXPECT_EQ(rock.y, 140.0F);
    EXPECT_EQ(static_cast<int>(rock.state), 1);

    frame(stage, grid);
    // The next fall reaches 146, putting the bottom at 162 inside row 5. The rock is set back onto
    // the row's top edge 160 (y 144) and rolls again.
    EXPECT_EQ(rock.y, 144.0F);
    EXPECT_EQ(rock.bottom, 160.0F);
    EXPECT_EQ(static_cast<int>(rock.state), 3);

    frame(stage, grid);
    EXPECT_EQ(rock.x, 174.0F);
    EXPECT_EQ(rock.y, 144.0F);
    EXPECT_EQ(static_cast<int>(rock.state), 3);
}

TEST(motionTest, meteorFallsWhenStartedAndStaysOnTheFloor) {
    stageGrid grid = emptyGrid(20, 8);
    fillRow(grid, 4, 0, 19, 1);  // top edge at y 128
    grid[1][2] = 9;
    objectLists stage;
    stage.build(grid, 0);
    const stageObject& meteor = stage.gimmicks[0];

    // The meteor at x 80 has its left edge at 64, and heroineX 0 is not past 64 - 16 = 48, so it
    // waits.
    for (int i = 0; i < 10; ++i) frame(stage, grid, 0.0F);
    EXPECT_EQ(static_cast<int>(meteor.state), 0);
    EXPECT_EQ(meteor.y, -8.0F);

    // A heroineX of 60 exceeds 48 and starts the meteor, but this frame does not move it.
    frame(stage, grid, 60.0F);
    EXPECT_EQ(static_cast<int>(meteor.state), 1);
    for (int i = 0; i < 19; ++i) frame(stage, grid, 60.0F);
    // After 19 falls of 6, y is -8 + 114 = 106.
    EXPECT_EQ(meteor.y, 106.0F);
    EXPECT_EQ(static_cast<int>(meteor.state), 1);
    frame(stage, grid, 60.0F);
    EXPECT_EQ(meteor.y, 112.0F);
    // At y 112 the bottom 128 meets row 4. Unlike the rock, the meteor then ends finished (99) and
    // stays where it is.
    EXPECT_EQ(static_cast<int>(meteor.state), 99);
    for (int i = 0; i < 10; ++i) frame(stage, grid, 60.0F);
    EXPECT_EQ(meteor.y, 112.0F);
    EXPECT_EQ(static_cast<int>(meteor.state), 99);
}

TEST(motionTest, gimmicksRightOfTheViewAreNotSettled) {
    stageGrid grid = emptyGrid(40, 5);
    fillRow(grid, 3, 0, 39, 1);
    grid[2][25] = 10;  // left 800
    objectLists stage;
    stage.build(grid, 0);
    stageObject& rock = stage.gimmicks[0];
    // A rock is built falling (state 1), and y 86 puts its bottom at 102, inside row 3.
    rock.y = 86.0F;
    updateObjectBox(rock);

    // Its left edge 800 exceeds 799, so settling skips it.
    stage.settleObjects(grid, 799);
    EXPECT_EQ(rock.y, 86.0F);
    EXPECT_EQ(static_cast<int>(rock.state), 1);
    stage.settleObjects(grid, 800);
    // It is set back onto the top edge 96 (y 80) and rolls.
    EXPECT_EQ(rock.y, 80.0F);
    EXPECT_EQ(static_cast<int>(rock.state), 3);
}

// What the wall does to the rock's animation is drawn by the view; here the
// rules' side: the frame each showing recorded.
TEST(motionTest, groundStopsTheRockWhileFakeGroundKeepsItRolling) {
    // Code 1 is ground and code 4 fake ground. The wall in column 5 has its right edge at x 192.
    for (const int wall : {1, 4}) {
        stageGrid grid = emptyGrid(20, 5);
        fillRow(grid, 3, 0, 19, 1);
        grid[2][5] = wall;  // right edge at x 192
        grid[2][7] = 10;
        objectLists stage;
        stage.build(grid, 0);
        const stageObject& rock = stage.gimmicks[0];
        // The rock starts at x 240. Frame 1 starts and settles it, and 32 frames of rolling bring
        // it to 208, with its left edge 192 touching the wall.
        for (int i = 1; i <= 33; ++i) frame(stage, grid);
        EXPECT_EQ(rock.x, 208.0F) << wall;

        std::vector<int> states;
        std::vector<int> shown;
        for (int i = 34; i <= 53; ++i) {
            frame(stage, grid);
            EXPECT_EQ(rock.x, 208.0F) << wall << " frame " << i;
            states.push_back(static_cast<int>(rock.state));
            // With no sprung trap, animateObjects reports no cut.
            EXPECT_FALSE(stage.animateObjects(640, 0));
            shown.push_back(rock.shownFrame[0]);
        }
        // Against ground the rock alternates between finished (99) and rolling; against fake
        // ground, between 0 and rolling. In neither case does it get past 208.
        const int pressed = wall == 1 ? 99 : 0;
        for (std::size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(states[i], i % 2 == 0 ? pressed : 3) << wall;
            // Stopped against ground its strip starts over every other frame;
            // held by fake ground it runs on.
            EXPECT_EQ(shown[i], wall == 1 ? 1 + static_cast<int>(i % 2) : 1 + static_cast<int>(i)) << wall << " " << i;
        }
    }
}

}  // namespace
}  // namespace komorebi
