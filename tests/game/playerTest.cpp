// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "game/player.h"
#include "rulesSupport.h"

namespace komorebi {
namespace {

using test::emptyGrid;
using test::setCell;

// Ground along row 10 (its top edge at y 320), the rest empty.
stageGrid groundAtRow10(int columns = 20) {
    // The grid has rows 0 to 15 and, by default, 20 columns. setCell takes (grid, column, row,
    // code).
    stageGrid grid = emptyGrid(columns, 16);
    for (int c = 0; c < columns; ++c) setCell(grid, c, 10, 1);
    return grid;
}

// Puts her at (x, y) with her current extents.
void putAt(player& her, float x, float y) {
    // Edges are only recomputed by updateBox, so a position set directly needs this call.
    her.x = x;
    her.y = y;
    her.updateBox();
}

TEST(playerTest, startsWalkingWithTheWalkBox) {
    player her;
    EXPECT_EQ(her.anim, heroAnim::walk);
    EXPECT_EQ(her.animCounter, 0);
    EXPECT_FLOAT_EQ(her.walkSpeed, 0.5F);
    EXPECT_FALSE(her.falling);
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.faceLeft);
    EXPECT_EQ(her.shownFrame, 0);
    putAt(her, 100.0F, 200.0F);
    // The walk box spans y-16..y+16 and x-8..x+5.
    EXPECT_FLOAT_EQ(her.top, 184.0F);
    EXPECT_FLOAT_EQ(her.bottom, 216.0F);
    EXPECT_FLOAT_EQ(her.left, 92.0F);
    EXPECT_FLOAT_EQ(her.right, 105.0F);
}

struct extentsCase {
    heroAnim anim;
    const char* key;
    boxExtents expected;
};

// Every pose, with the picture key the state file writes and its box.
TEST(playerTest, setAnimationLoadsTheBoxOfEachPose) {
    const extentsCase cases[] = {
        {heroAnim::stand, "stand", {0, 16, 0, 16}},
        {heroAnim::walk, "walk", {16, 16, 8, 5}},
        {heroAnim::fall, "fall", {16, 16, 8, 16}},
        {heroAnim::bump, "bump", {16, 16, 6, 5}},
        {heroAnim::down, "down", {10, 16, 7, 6}},
        {heroAnim::land, "land", {0, 16, 0, 16}},
        {heroAnim::crush, "crush", {11, 16, 8, 5}},
        {heroAnim::crouch, "crouch", {0, 16, 0, 16}},
        {heroAnim::standup, "standup", {0, 16, 0, 16}},
        {heroAnim::trapReaction, "trap_reaction", {0, 16, 0, 16}},
        {heroAnim::collision, "collision", {0, 16, 0, 16}},
    };
    // This check keeps the table covering every pose.
    static_assert(std::size(cases) == heroAnimCount);
    for (const auto& c : cases) {
        EXPECT_STREQ(heroAnimKey(c.anim), c.key);
        player her;
        her.animCounter = 7;
        putAt(her, 50.0F, 60.0F);
        // setAnimation resets the counter to 0 but leaves the edges alone, so top is still 44 from
        // the walk box.
        her.setAnimation(c.anim);
        EXPECT_EQ(her.anim, c.anim) << c.key;
        EXPECT_EQ(her.animCounter, 0) << c.key;
        // The box waits for updateBox.
        EXPECT_FLOAT_EQ(her.top, 44.0F) << c.key;
        her.updateBox();
        // Extents are listed in the order up, down, left, right.
        EXPECT_FLOAT_EQ(her.top, 60.0F - c.expected.extentUp) << c.key;
        EXPECT_FLOAT_EQ(her.bottom, 60.0F + c.expected.extentDown) << c.key;
        EXPECT_FLOAT_EQ(her.left, 50.0F - c.expected.extentLeft) << c.key;
        EXPECT_FLOAT_EQ(her.right, 50.0F + c.expected.extentRight) << c.key;
    }
}

// What showing her does to her counter: a strip of 30 frames (bump) runs to
// 29, reports its end when it would pass it, and starts again.
TEST(playerTest, advanceAnimationRunsTheStripOfTheShownPose) {
    EXPECT_EQ(heroAnimLength(heroAnim::bump), 30);
    player her;
    her.setAnimation(heroAnim::bump);
    for (int frame = 1; frame <= 29; ++frame) {
        // Each call adds one to the counter and shows the result.
        her.advanceAnimation(her.anim);
        ASSERT_FALSE(her.animDone) << frame;
        ASSERT_EQ(her.animCounter, frame);
        ASSERT_EQ(her.shownFrame, frame);
    }
    // The 30th call would reach 30, the strip's length. It reports done, shows 29 and wraps the
    // counter to 0.
    her.advanceAnimation(her.anim);
    EXPECT_TRUE(her.animDone);
    EXPECT_EQ(her.shownFrame, 29);
    EXPECT_EQ(her.animCounter, 0);
    // The done flag lasts only one call, and the next call shows 1.
    her.advanceAnimation(her.anim);
    EXPECT_FALSE(her.animDone);
    EXPECT_EQ(her.shownFrame, 1);

    // The strip shown decides, not her own pose: crush is 12 frames long.
    her.animCounter = 11;
    // From 11 the step reaches crush's length of 12, so it reports done and shows 11, while her
    // pose stays bump.
    her.advanceAnimation(heroAnim::crush);
    EXPECT_TRUE(her.animDone);
    EXPECT_EQ(her.shownFrame, 11);
    EXPECT_EQ(her.anim, heroAnim::bump);
}

struct signCase {
    const char* what;
    int checkpointX;
    std::vector<std::vector<int>> cells;  // {column, row, code}
    float x;
    float y;
};

TEST(playerTest, placeOnSignFindsTheStartOrTheCheckpoint) {
    // Code 5 is the start sign, and a cell's centre is column*32+16, row*32+16. Without a
    // checkpoint the lowest row holding a start sign wins, and within it the leftmost cell. Row 0
    // and the last column are not searched; if nothing is found, x is the centre of row 1's last
    // column and y is 16. With a checkpoint (330 gives column 10), only that column is searched
    // for code 6, lowest first, and if none is found x is 336 and y is 16.
    const signCase cases[] = {
        {"start sign", 0, {{3, 9, 5}}, 112.0F, 304.0F},
        {"lowest row wins", 0, {{2, 12, 5}, {7, 9, 5}}, 80.0F, 400.0F},
        {"leftmost in the row", 0, {{6, 9, 5}, {2, 9, 5}}, 80.0F, 304.0F},
        {"row 0 is not searched", 0, {{3, 0, 5}}, 19.0F * 32 + 16, 16.0F},
        {"last column is not searched", 0, {{19, 9, 5}}, 19.0F * 32 + 16, 16.0F},
        {"centre sign column", 330, {{10, 9, 6}}, 336.0F, 304.0F},
        {"lowest centre sign", 330, {{10, 4, 6}, {10, 11, 6}}, 336.0F, 368.0F},
        {"checkpoint without sign", 330, {{3, 9, 5}}, 336.0F, 16.0F},
    };
    for (const auto& c : cases) {
        stageGrid grid = emptyGrid(20, 16);
        for (const auto& cell : c.cells) setCell(grid, cell[0], cell[1], cell[2]);
        player her;
        // failing, the bump pose and falling are all set beforehand to show which of them
        // placeOnSign resets.
        her.failing = true;
        her.setAnimation(heroAnim::bump);
        her.falling = true;
        her.placeOnSign(c.checkpointX, grid);
        EXPECT_FLOAT_EQ(her.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(her.y, c.y) << c.what;
        EXPECT_FALSE(her.failing) << c.what;
        // Her pose and fall are left for the first step.
        EXPECT_EQ(her.anim, heroAnim::bump) << c.what;
        EXPECT_TRUE(her.falling) << c.what;
        // The box is refreshed using the bump pose's left extent of 6.
        EXPECT_FLOAT_EQ(her.left, c.x - 6.0F) << c.what;
    }
}

TEST(playerTest, placeOnSignWithoutStartUsesTheLastColumnOfRow1) {
    stageGrid grid = emptyGrid(20, 16);
    // Row 1 gets 25 cells, so its last column 24 gives x 784.
    grid[1].resize(25, 0);
    player her;
    her.placeOnSign(0, grid);
    EXPECT_FLOAT_EQ(her.x, 24.0F * 32 + 16);
    EXPECT_FLOAT_EQ(her.y, 16.0F);
}

TEST(playerTest, placeOnSignCheckpointOutsideTheGridFindsNothing) {
    player her;
    her.placeOnSign(5000, emptyGrid(20, 16));
    // 5000 / 32 gives column 156 and x 5008, even though the grid has only 20 columns.
    EXPECT_FLOAT_EQ(her.x, 156.0F * 32 + 16);
    EXPECT_FLOAT_EQ(her.y, 16.0F);
}

TEST(playerTest, walkingStepKeepsTheAnimationRunning) {
    player her;
    putAt(her, 100.0F, 304.0F);
    her.animCounter = 12;
    // Walking adds walkSpeed (0.5) to x and leaves the animation counter alone.
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 100.5F);
    EXPECT_FLOAT_EQ(her.y, 304.0F);
    EXPECT_EQ(her.anim, heroAnim::walk);
    EXPECT_EQ(her.animCounter, 12);
    EXPECT_FLOAT_EQ(her.right, 105.5F);
}

TEST(playerTest, fallingStepUsesTheDownPose) {
    player her;
    putAt(her, 100.0F, 304.0F);
    her.falling = true;
    her.walkSpeed = 0.75F;
    // Falling moves her down 5 instead of along, switches to the down pose and refreshes the box
    // from it: top is 309 - 10 and left is 100 - 7.
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 100.0F);
    EXPECT_FLOAT_EQ(her.y, 309.0F);
    EXPECT_EQ(her.anim, heroAnim::down);
    EXPECT_FLOAT_EQ(her.top, 299.0F);
    EXPECT_FLOAT_EQ(her.left, 93.0F);
    // A fall does not use up a faster step.
    EXPECT_FLOAT_EQ(her.walkSpeed, 0.75F);
}

TEST(playerTest, fasterStepLastsOneStep) {
    player her;
    putAt(her, 100.0F, 304.0F);
    her.walkSpeed = 0.75F;
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 100.75F);
    her.moveStep();
    // After one step at 0.75 the speed is back to 0.5, so 100.75 + 0.5.
    EXPECT_FLOAT_EQ(her.x, 101.25F);
}

TEST(playerTest, gameOverWalkMovesLeftStillWalking) {
    player her;
    putAt(her, 100.0F, 304.0F);
    her.walkSpeed = -2.0F;
    // A negative speed moves her left without turning her around.
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 98.0F);
    EXPECT_EQ(her.anim, heroAnim::walk);
    EXPECT_FALSE(her.faceLeft);
}

TEST(playerTest, failsOnlyWhenWhollyBelowTheScreen) {
    // Falling in the down pose: top = y - 10.
    const struct {
        float startY;
        bool failing;
    } cases[] = {{484.0F, false}, {485.0F, false}, {485.5F, true}, {600.0F, true}};
    for (const auto& c : cases) {
        player her;
        putAt(her, 100.0F, c.startY);
        her.falling = true;
        her.moveStep();
        EXPECT_EQ(her.failing, c.failing) << c.startY;
        EXPECT_EQ(her.anim, heroAnim::down);
    }
}

// --- terrain ---

TEST(playerTest, bumpsIntoWallCellsAtCentreHeight) {
    const struct {
        int code;
        bool bumps;
    } cases[] = {{1, true}, {2, true}, {8, true}, {3, false}, {4, false}, {5, false}, {7, false}, {10, false}};
    for (const auto& c : cases) {
        stageGrid grid = groundAtRow10();
        setCell(grid, 5, 9, c.code);
        player her;
        // Her centre y of 304 lies in row 9.
        putAt(her, 155.0F, 304.0F);  // right edge 160: the first pixel of column 5
        her.checkTerrain(grid);
        EXPECT_EQ(her.failing, c.bumps) << c.code;
        EXPECT_EQ(her.anim, c.bumps ? heroAnim::bump : heroAnim::walk) << c.code;
    }
}

TEST(playerTest, wallIsMetWithTheFrontEdgeOnly) {
    stageGrid grid = groundAtRow10();
    setCell(grid, 5, 9, 1);
    player her;
    // Her right edge at 159.5 is still in column 4.
    putAt(her, 154.5F, 304.0F);
    her.checkTerrain(grid);
    EXPECT_FALSE(her.failing);
    her.moveStep();
    her.checkTerrain(grid);
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(her.anim, heroAnim::bump);
    // The bump does not push her back.
    EXPECT_FLOAT_EQ(her.x, 155.0F);
}

TEST(playerTest, noWallWhileFallingOrInTheLastColumn) {
    stageGrid grid = groundAtRow10();
    setCell(grid, 5, 9, 1);
    setCell(grid, 19, 9, 1);
    player falling;
    putAt(falling, 155.0F, 304.0F);
    falling.falling = true;
    falling.checkTerrain(grid);
    EXPECT_FALSE(falling.failing);

    player atEnd;
    // At x 610 her right edge 615 lies in column 19, the last column, where walls are not checked.
    putAt(atEnd, 19.0F * 32 + 2, 304.0F);
    atEnd.checkTerrain(grid);
    EXPECT_FALSE(atEnd.failing);
}

TEST(playerTest, walksOffALedgeWhenHerBackEdgeLeavesIt) {
    stageGrid grid = emptyGrid(20, 16);
    for (int c = 0; c <= 4; ++c) setCell(grid, c, 10, 1);  // ground ends at x 160
    player her;
    putAt(her, 150.0F, 304.0F);
    int steps = 0;
    while (!her.falling && steps < 100) {
        her.moveStep();
        her.checkTerrain(grid);
        ++steps;
    }
    // Back edge x - 8 reaches 160 at x 168: 36 steps of half a pixel.
    EXPECT_EQ(steps, 36);
    EXPECT_FLOAT_EQ(her.x, 168.0F);
    // The step in which she starts to fall does not move her down.
    EXPECT_FLOAT_EQ(her.y, 304.0F);
}

TEST(playerTest, landsExactlyOnTheTopOfAGroundCell) {
    // Fractional starts check that she is snapped onto the edge, not stepped onto it exactly.
    const float startYs[] = {200.0F, 201.5F, 203.25F};
    for (float startY : startYs) {
        player her;
        putAt(her, 100.0F, startY);
        her.falling = true;
        int steps = 0;
        while (her.falling && steps < 100) {
            her.moveStep();
            her.checkTerrain(groundAtRow10());
            ++steps;
        }
        EXPECT_FALSE(her.falling) << startY;
        // The down pose's bottom (y + 16) is set onto the top edge 320, which gives y 304.
        EXPECT_FLOAT_EQ(her.bottom, 320.0F) << startY;
        EXPECT_FLOAT_EQ(her.y, 304.0F) << startY;
    }
}

TEST(playerTest, landsInTheFrameHerFeetReachTheCellEdge) {
    player her;
    her.setAnimation(heroAnim::down);
    her.falling = true;
    putAt(her, 100.0F, 299.0F);  // feet at 315
    her.moveStep();              // feet at exactly 320: already inside row 10
    her.checkTerrain(groundAtRow10());
    EXPECT_FALSE(her.falling);
    EXPECT_FLOAT_EQ(her.y, 304.0F);
}

TEST(playerTest, groundUnderHerFrontHalfAloneDoesNotHoldHer) {
    stageGrid grid = emptyGrid(20, 16);
    setCell(grid, 5, 10, 1);
    player her;
    her.setAnimation(heroAnim::down);
    her.falling = true;
    putAt(her, 165.0F, 310.0F);  // left 158 in column 4, right 171 in column 5
    her.checkTerrain(grid);
    // Only her back edge's column counts as ground under her, so she keeps falling and is not
    // moved.
    EXPECT_TRUE(her.falling);
    EXPECT_FLOAT_EQ(her.y, 310.0F);
}

TEST(playerTest, speedUpTileMakesTheNextStepFaster) {
    stageGrid grid = groundAtRow10();
    setCell(grid, 3, 10, 8);
    player her;
    putAt(her, 127.5F, 304.0F);  // back edge 119.5: still on column 3
    her.checkTerrain(grid);
    // Code 8 under her back edge raises the speed for the next step only.
    EXPECT_FLOAT_EQ(her.walkSpeed, 0.75F);
    EXPECT_FALSE(her.falling);
    her.moveStep();
    // The step adds the raised speed: 127.5 + 0.75.
    EXPECT_FLOAT_EQ(her.x, 128.25F);
    her.checkTerrain(grid);  // back edge 120.25: column 3 again
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 129.0F);
    her.x = 136.0F;  // back edge 128: on ground1 now
    her.updateBox();
    her.checkTerrain(grid);
    // Back on code 1, the speed is 0.5 again.
    EXPECT_FLOAT_EQ(her.walkSpeed, 0.5F);
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 136.5F);
}

TEST(playerTest, standingOnAGimmickKeepsHerFromFalling) {
    player her;
    putAt(her, 100.0F, 304.0F);
    // onGimmick keeps her from falling where there is no ground cell.
    her.onGimmick = true;
    her.checkTerrain(emptyGrid(20, 16));
    EXPECT_FALSE(her.falling);
    her.onGimmick = false;
    her.checkTerrain(emptyGrid(20, 16));
    EXPECT_TRUE(her.falling);
}

TEST(playerTest, outsideTheGridNothingIsReadOrChanged) {
    const struct {
        const char* what;
        float x;
        float y;
    } cases[] = {
        {"right of the stage", 20.0F * 32 + 40, 304.0F},
        {"in the last column's reach", 19.0F * 32 + 30, 304.0F},  // right edge in column 20
        {"below the grid", 100.0F, 16.0F * 32 + 40},
        {"left of the stage", -80.0F, 304.0F},
        {"far above", 100.0F, -200.0F},
    };
    for (const auto& c : cases) {
        for (bool falling : {false, true}) {
            player her;
            putAt(her, c.x, c.y);
            her.falling = falling;
            // Where the cells she would test lie outside the grid, falling, y and failing all keep
            // their values, whether she started falling or not.
            her.checkTerrain(groundAtRow10());
            EXPECT_EQ(her.falling, falling) << c.what;
            EXPECT_FLOAT_EQ(her.y, c.y) << c.what;
            EXPECT_FALSE(her.failing) << c.what;
        }
    }
}

TEST(playerTest, emptyGridIsNeverRead) {
    player her;
    putAt(her, 100.0F, 304.0F);
    her.checkTerrain(stageGrid{});
    EXPECT_FALSE(her.falling);
    her.placeOnSign(0, stageGrid{});
    // With no row 1, the fallback x is the centre of column 0, which is 16.
    EXPECT_FLOAT_EQ(her.x, 16.0F);
    EXPECT_FLOAT_EQ(her.y, 16.0F);
}

TEST(playerTest, rowsShorterThanRow0AreNotReadPastTheirEnd) {
    stageGrid grid = groundAtRow10();
    grid[9].resize(3);   // centre-height row too short for the wall test
    grid[10].resize(3);  // ground row too short for her back edge
    player her;
    putAt(her, 155.0F, 304.0F);
    her.checkTerrain(grid);
    EXPECT_FALSE(her.failing);
    // Cells beyond a row's end count as neither wall nor gap, so there is no bump and no fall even
    // though her back-edge cell in row 10 is missing.
    EXPECT_FALSE(her.falling);
}

}  // namespace
}  // namespace komorebi
