#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player.h"

namespace komorebi {
namespace {

// An empty grid of the given size.
stageGrid emptyGrid(int columns, int rows) {
    return stageGrid(static_cast<std::size_t>(rows), std::vector<std::int32_t>(static_cast<std::size_t>(columns), 0));
}

void setCell(stageGrid& grid, int column, int row, int code) {
    grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = code;
}

// Ground along row 10 (its top edge at y 320), the rest empty.
stageGrid groundAtRow10(int columns = 20) {
    stageGrid grid = emptyGrid(columns, 16);
    for (int c = 0; c < columns; ++c) setCell(grid, c, 10, 1);
    return grid;
}

// Puts her at (x, y) with her current extents.
void putAt(player& her, float x, float y) {
    her.x = x;
    her.y = y;
    her.updateBox();
}

TEST(playerTest, startsWalkingWithTheWalkBox) {
    player her;
    EXPECT_EQ(her.animKey, "walk");
    EXPECT_EQ(her.animCounter, 0);
    EXPECT_FLOAT_EQ(her.walkSpeed, 0.5F);
    EXPECT_FALSE(her.falling);
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.faceLeft);
    EXPECT_TRUE(her.grid.empty());
    EXPECT_EQ(her.extentsTable.size(), 5U);
    putAt(her, 100.0F, 200.0F);
    EXPECT_FLOAT_EQ(her.top, 184.0F);
    EXPECT_FLOAT_EQ(her.bottom, 216.0F);
    EXPECT_FLOAT_EQ(her.left, 92.0F);
    EXPECT_FLOAT_EQ(her.right, 105.0F);
}

struct extentsCase {
    const char* key;
    boxExtents expected;
};

TEST(playerTest, setAnimationLoadsTheBoxOfEachPose) {
    const extentsCase cases[] = {
        {"walk", {16, 16, 8, 5}},      {"bump", {16, 16, 6, 5}},    {"crush", {11, 16, 8, 5}},
        {"down", {10, 16, 7, 6}},      {"fall", {16, 16, 8, 16}},   {"stand", {0, 16, 0, 16}},
        {"crouch", {0, 16, 0, 16}},    {"standup", {0, 16, 0, 16}}, {"trap_reaction", {0, 16, 0, 16}},
        {"collision", {0, 16, 0, 16}},
    };
    for (const auto& c : cases) {
        player her;
        her.animCounter = 7;
        putAt(her, 50.0F, 60.0F);
        her.setAnimation(c.key);
        EXPECT_EQ(her.animKey, c.key);
        EXPECT_EQ(her.animCounter, 0) << c.key;
        // The box waits for updateBox.
        EXPECT_FLOAT_EQ(her.top, 44.0F) << c.key;
        her.updateBox();
        EXPECT_FLOAT_EQ(her.top, 60.0F - c.expected.extentUp) << c.key;
        EXPECT_FLOAT_EQ(her.bottom, 60.0F + c.expected.extentDown) << c.key;
        EXPECT_FLOAT_EQ(her.left, 50.0F - c.expected.extentLeft) << c.key;
        EXPECT_FLOAT_EQ(her.right, 50.0F + c.expected.extentRight) << c.key;
    }
}

struct signCase {
    const char* what;
    int checkpointX;
    std::vector<std::vector<int>> cells;  // {column, row, code}
    float x;
    float y;
};

TEST(playerTest, placeOnSignFindsTheStartOrTheCheckpoint) {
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
        her.failing = true;
        her.setAnimation("bump");
        her.falling = true;
        her.placeOnSign(c.checkpointX, grid);
        EXPECT_FLOAT_EQ(her.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(her.y, c.y) << c.what;
        EXPECT_FALSE(her.failing) << c.what;
        EXPECT_EQ(her.grid, grid) << c.what;
        // Her pose and fall are left for the first step.
        EXPECT_EQ(her.animKey, "bump") << c.what;
        EXPECT_TRUE(her.falling) << c.what;
        EXPECT_FLOAT_EQ(her.left, c.x - 6.0F) << c.what;
    }
}

TEST(playerTest, placeOnSignWithoutStartUsesTheLastColumnOfRow1) {
    stageGrid grid = emptyGrid(20, 16);
    grid[1].resize(25, 0);
    player her;
    her.placeOnSign(0, grid);
    EXPECT_FLOAT_EQ(her.x, 24.0F * 32 + 16);
    EXPECT_FLOAT_EQ(her.y, 16.0F);
}

TEST(playerTest, placeOnSignCheckpointOutsideTheGridFindsNothing) {
    player her;
    her.placeOnSign(5000, emptyGrid(20, 16));
    EXPECT_FLOAT_EQ(her.x, 156.0F * 32 + 16);
    EXPECT_FLOAT_EQ(her.y, 16.0F);
}

TEST(playerTest, walkingStepKeepsTheAnimationRunning) {
    player her;
    putAt(her, 100.0F, 304.0F);
    her.animCounter = 12;
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 100.5F);
    EXPECT_FLOAT_EQ(her.y, 304.0F);
    EXPECT_EQ(her.animKey, "walk");
    EXPECT_EQ(her.animCounter, 12);
    EXPECT_FLOAT_EQ(her.right, 105.5F);
}

TEST(playerTest, fallingStepUsesTheDownPose) {
    player her;
    putAt(her, 100.0F, 304.0F);
    her.falling = true;
    her.walkSpeed = 0.75F;
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 100.0F);
    EXPECT_FLOAT_EQ(her.y, 309.0F);
    EXPECT_EQ(her.animKey, "down");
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
    EXPECT_FLOAT_EQ(her.x, 101.25F);
}

TEST(playerTest, gameOverWalkMovesLeftStillWalking) {
    player her;
    putAt(her, 100.0F, 304.0F);
    her.walkSpeed = -2.0F;
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 98.0F);
    EXPECT_EQ(her.animKey, "walk");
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
        EXPECT_EQ(her.animKey, "down");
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
        her.grid = grid;
        putAt(her, 155.0F, 304.0F);  // right edge 160: the first pixel of column 5
        her.checkTerrain();
        EXPECT_EQ(her.failing, c.bumps) << c.code;
        EXPECT_EQ(her.animKey, c.bumps ? "bump" : "walk") << c.code;
    }
}

TEST(playerTest, wallIsMetWithTheFrontEdgeOnly) {
    stageGrid grid = groundAtRow10();
    setCell(grid, 5, 9, 1);
    player her;
    her.grid = grid;
    putAt(her, 154.5F, 304.0F);
    her.checkTerrain();
    EXPECT_FALSE(her.failing);
    her.moveStep();
    her.checkTerrain();
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(her.animKey, "bump");
    EXPECT_FLOAT_EQ(her.x, 155.0F);
}

TEST(playerTest, noWallWhileFallingOrInTheLastColumn) {
    stageGrid grid = groundAtRow10();
    setCell(grid, 5, 9, 1);
    setCell(grid, 19, 9, 1);
    player falling;
    falling.grid = grid;
    putAt(falling, 155.0F, 304.0F);
    falling.falling = true;
    falling.checkTerrain();
    EXPECT_FALSE(falling.failing);

    player atEnd;
    atEnd.grid = grid;
    putAt(atEnd, 19.0F * 32 + 2, 304.0F);
    atEnd.checkTerrain();
    EXPECT_FALSE(atEnd.failing);
}

TEST(playerTest, walksOffALedgeWhenHerBackEdgeLeavesIt) {
    stageGrid grid = emptyGrid(20, 16);
    for (int c = 0; c <= 4; ++c) setCell(grid, c, 10, 1);  // ground ends at x 160
    player her;
    her.grid = grid;
    putAt(her, 150.0F, 304.0F);
    int steps = 0;
    while (!her.falling && steps < 100) {
        her.moveStep();
        her.checkTerrain();
        ++steps;
    }
    // Back edge x - 8 reaches 160 at x 168: 36 steps of half a pixel.
    EXPECT_EQ(steps, 36);
    EXPECT_FLOAT_EQ(her.x, 168.0F);
    EXPECT_FLOAT_EQ(her.y, 304.0F);
}

TEST(playerTest, landsExactlyOnTheTopOfAGroundCell) {
    const float startYs[] = {200.0F, 201.5F, 203.25F};
    for (float startY : startYs) {
        player her;
        her.grid = groundAtRow10();
        putAt(her, 100.0F, startY);
        her.falling = true;
        int steps = 0;
        while (her.falling && steps < 100) {
            her.moveStep();
            her.checkTerrain();
            ++steps;
        }
        EXPECT_FALSE(her.falling) << startY;
        EXPECT_FLOAT_EQ(her.bottom, 320.0F) << startY;
        EXPECT_FLOAT_EQ(her.y, 304.0F) << startY;
    }
}

TEST(playerTest, landsInTheFrameHerFeetReachTheCellEdge) {
    player her;
    her.grid = groundAtRow10();
    her.setAnimation("down");
    her.falling = true;
    putAt(her, 100.0F, 299.0F);  // feet at 315
    her.moveStep();              // feet at exactly 320: already inside row 10
    her.checkTerrain();
    EXPECT_FALSE(her.falling);
    EXPECT_FLOAT_EQ(her.y, 304.0F);
}

TEST(playerTest, groundUnderHerFrontHalfAloneDoesNotHoldHer) {
    stageGrid grid = emptyGrid(20, 16);
    setCell(grid, 5, 10, 1);
    player her;
    her.grid = grid;
    her.setAnimation("down");
    her.falling = true;
    putAt(her, 165.0F, 310.0F);  // left 158 in column 4, right 171 in column 5
    her.checkTerrain();
    EXPECT_TRUE(her.falling);
    EXPECT_FLOAT_EQ(her.y, 310.0F);
}

TEST(playerTest, speedUpTileMakesTheNextStepFaster) {
    stageGrid grid = groundAtRow10();
    setCell(grid, 3, 10, 8);
    player her;
    her.grid = grid;
    putAt(her, 127.5F, 304.0F);  // back edge 119.5: still on column 3
    her.checkTerrain();
    EXPECT_FLOAT_EQ(her.walkSpeed, 0.75F);
    EXPECT_FALSE(her.falling);
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 128.25F);
    her.checkTerrain();  // back edge 120.25: column 3 again
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 129.0F);
    her.x = 136.0F;  // back edge 128: on ground1 now
    her.updateBox();
    her.checkTerrain();
    EXPECT_FLOAT_EQ(her.walkSpeed, 0.5F);
    her.moveStep();
    EXPECT_FLOAT_EQ(her.x, 136.5F);
}

TEST(playerTest, standingOnAGimmickKeepsHerFromFalling) {
    player her;
    her.grid = emptyGrid(20, 16);
    putAt(her, 100.0F, 304.0F);
    her.onGimmick = true;
    her.checkTerrain();
    EXPECT_FALSE(her.falling);
    her.onGimmick = false;
    her.checkTerrain();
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
            her.grid = groundAtRow10();
            putAt(her, c.x, c.y);
            her.falling = falling;
            her.checkTerrain();
            EXPECT_EQ(her.falling, falling) << c.what;
            EXPECT_FLOAT_EQ(her.y, c.y) << c.what;
            EXPECT_FALSE(her.failing) << c.what;
        }
    }
}

TEST(playerTest, emptyGridIsNeverRead) {
    player her;
    putAt(her, 100.0F, 304.0F);
    her.checkTerrain();
    EXPECT_FALSE(her.falling);
    her.placeOnSign(0, stageGrid{});
    EXPECT_FLOAT_EQ(her.x, 16.0F);
    EXPECT_FLOAT_EQ(her.y, 16.0F);
}

TEST(playerTest, rowsShorterThanRow0AreNotReadPastTheirEnd) {
    stageGrid grid = groundAtRow10();
    grid[9].resize(3);   // centre-height row too short for the wall test
    grid[10].resize(3);  // ground row too short for her back edge
    player her;
    her.grid = grid;
    putAt(her, 155.0F, 304.0F);
    her.checkTerrain();
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.falling);
}

}  // namespace
}  // namespace komorebi
