// SPDX-License-Identifier: MIT
// The heroine against placed blocks and gimmicks, one reactions pass at a time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/boxesOverlap.h"
#include "game/stageInPlay.h"
#include "rulesSupport.h"

namespace komorebi {
namespace {

// Just the four edges that boxesOverlap compares, in pixels with y growing downward, so the test
// needs neither a stage object nor a player.
struct box {
    float top;
    float bottom;
    float left;
    float right;
};

// The cases make edges inclusive: a shared edge or corner counts as overlap, while a gap of one
// pixel or even a quarter pixel does not. For example "touching on the right" has b.left 232 equal
// to a.right 232 and overlaps, but "a pixel to the right" starts at 233 and misses.
TEST(boxesOverlapTest, everyEdgeCounts) {
    // Fields go top, bottom, left, right, so a spans y 100..132 and x 200..232.
    const box a{100, 132, 200, 232};
    const struct {
        const char* what;
        box b;
        bool overlaps;
    } cases[] = {
        {"inside", {110, 120, 210, 220}, true},
        {"touching on the right", {100, 132, 232, 264}, true},
        {"touching on the left", {100, 132, 168, 200}, true},
        {"touching below", {132, 164, 200, 232}, true},
        {"touching above", {68, 100, 200, 232}, true},
        {"corner", {132, 164, 232, 264}, true},
        {"a pixel to the right", {100, 132, 233, 265}, false},
        {"a pixel below", {133, 165, 200, 232}, false},
        {"a fraction above", {67, 99.5F, 200, 232}, false},
        {"a fraction to the left", {100, 132, 160, 199.75F}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(boxesOverlap(a, c.b), c.overlaps) << c.what;
        // Each case also runs with the arguments swapped, so the result must not depend on their
        // order.
        EXPECT_EQ(boxesOverlap(c.b, a), c.overlaps) << c.what << " (swapped)";
    }
}

// Each test gets a fresh stageInPlay on a flat 40 by 16 grid, with three lives, no gimmicks and
// her walking at x 100, y 304. It then adds only the blocks and gimmicks it checks, and calls
// reactToObjects.
class reactionTest : public ::testing::Test {
protected:
    void SetUp() override { startWith({}); }

    // (Re)starts the stage with the given switch lines, the view at the stage
    // start and nothing but what a test adds.
    void startWith(const std::vector<switchLine>& lines) {
        // The third argument is the life count, which the sign test sees rise from 3 to 4. The
        // grid handed in is fileGrid, and the switch test later finds it still equal to a fresh
        // flatGrid, so a switch rewrites only play.grid.
        play.start(fileGrid, lines, 3);
        // Cleared because start can build gimmicks from grid cells, as the sign restart tests rely
        // on, and here only what a test adds may react.
        play.objects.gimmicks.clear();
        // The gimmick loop stops at the first gimmick beyond viewRight, so the view must cover the
        // x range these tests use.
        play.viewLeft = 0;
        play.viewRight = 640;
        // Replaces wherever start placed her, so every test begins from the same spot.
        walkAt(100.0F, 304.0F);
    }

    // Row 10 is solid with code 1 across all 40 columns. With 32-pixel rows its top is y 320,
    // where her feet rest when y is 304.
    static stageGrid flatGrid() {
        stageGrid grid = test::emptyGrid(40, 16);
        test::fillRow(grid, 10, 0, 39, 1);
        return grid;
    }

    // Walking, her feet on the ground of row 10 when y is 304.
    void walkAt(float x, float y) {
        her.setAnimation(heroAnim::walk);
        her.x = x;
        her.y = y;
        // Both flags are cleared so that a case inside a loop does not inherit the previous case's
        // fall or failure.
        her.falling = false;
        her.failing = false;
        // Must follow the x and y writes, because her box is derived from them and the reactions
        // read it. From the tests, her right edge is x + 5 and she spans y - 16 to y + 16.
        her.updateBox();
    }

    static stageObject object(objectKind kind, float x, float y, objectState state) {
        stageObject o;
        o.kind = kind;
        o.x = x;
        o.y = y;
        o.state = state;
        // All box arithmetic in these tests comes from here; for example, a square centred at x
        // 116 spans x 100..132 and, at y 304, y 288..320.
        updateObjectBox(o);
        return o;
    }
    // Placed blocks are checked before gimmicks in a pass, and a failure among them skips the
    // gimmick loop, as failureOnABlockEndsThePass shows.
    void addBlock(objectKind kind, float x, float y, objectState state = objectState::resting) {
        play.objects.placedObjects.push_back(object(kind, x, y, state));
    }
    void addGimmick(objectKind kind, float x, float y, objectState state, objectLook look) {
        stageObject o = object(kind, x, y, state);
        // The look is set after the box is built; the trap test watches it change to trapAnim.
        o.look = look;
        play.objects.gimmicks.push_back(o);
    }

    // Kept const and apart from play.grid so the switch test can show that start worked on a copy.
    const stageGrid fileGrid = flatGrid();  // the stage as its file describes it
    stageInPlay play;
    // Declared after play because members initialise in declaration order and this reference binds
    // to play.her.
    player& her = play.her;
};

// --- blocks ---

TEST_F(reactionTest, walkingIntoASquareBumps) {
    addBlock(objectKind::square, 116.0F, 304.0F);  // box x 100..132
    // At x 95 her right edge is exactly 100, which only touches the block and is not yet a bump.
    // Half a pixel further in, it is.
    walkAt(95.0F, 304.0F);                   // right edge touches its left edge
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    walkAt(95.5F, 304.0F);
    play.reactToObjects();
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(her.anim, heroAnim::bump);
    // The bump animation restarts from frame 0.
    EXPECT_EQ(her.animCounter, 0);
}

// At y 300 her centre is 12 pixels below the block's top of 288, so she is set on it: bottom 288
// and y 272, 16 above that. Her right edge 102 overlaps the block's left edge 100.
TEST_F(reactionTest, fallingIntoASquareLiftsHerOntoIt) {
    addBlock(objectKind::square, 116.0F, 304.0F);
    walkAt(97.0F, 300.0F);
    her.falling = true;
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.falling);
    EXPECT_FLOAT_EQ(her.bottom, 288.0F);
    EXPECT_FLOAT_EQ(her.y, 272.0F);
}

TEST_F(reactionTest, fallingSheSinksIntoASquareUntilHerCentreIsBelowItsTop) {
    addBlock(objectKind::square, 116.0F, 304.0F);  // top 288
    walkAt(97.0F, 280.0F);                   // feet 296, centre above the top
    her.falling = true;
    play.reactToObjects();
    // Her y stays 280 while she keeps falling, so no partial lift happens before her centre passes
    // the top.
    EXPECT_TRUE(her.falling);
    EXPECT_FLOAT_EQ(her.y, 280.0F);
}

TEST_F(reactionTest, squareTopExactlyAtHerFeetHoldsHer) {
    const struct {
        float blockY;
        bool holds;
    } cases[] = {{336.0F, true}, {337.0F, false}, {336.5F, false}};
    for (const auto& c : cases) {
        play.objects.placedObjects.clear();
        addBlock(objectKind::square, 100.0F, c.blockY);
        walkAt(100.0F, 304.0F);  // feet at 320
        her.falling = true;
        play.reactToObjects();
        EXPECT_EQ(her.falling, !c.holds) << c.blockY;
        EXPECT_FLOAT_EQ(her.y, 304.0F) << c.blockY;
        EXPECT_FALSE(her.failing) << c.blockY;
    }
}

// A block at y 280 straddles her top edge of 288. Squares and covered triangles crush on either
// side of her. A resting triangle crushes only at or behind her centre (x 100 or 90), while a
// falling one crushes ahead as well.
TEST_F(reactionTest, blockAcrossHerTopEdgeCrushes) {
    const struct {
        const char* what;
        objectKind kind;
        float blockX;
        objectState state;
        bool crushes;
    } cases[] = {
        {"square ahead", objectKind::square, 110.0F, objectState::resting, true},
        {"square behind", objectKind::square, 90.0F, objectState::resting, true},
        {"covered triangle ahead", objectKind::coveredTriangle, 110.0F, objectState::resting, true},
        {"resting triangle ahead", objectKind::triangle, 110.0F, objectState::resting, false},
        {"resting triangle at her centre", objectKind::triangle, 100.0F, objectState::resting, true},
        {"resting triangle behind", objectKind::triangle, 90.0F, objectState::resting, true},
        {"falling triangle ahead", objectKind::triangle, 110.0F, objectState::falling, true},
    };
    for (const auto& c : cases) {
        play.objects.placedObjects.clear();
        addBlock(c.kind, c.blockX, 280.0F, c.state);  // box y 264..296, her top 288
        walkAt(100.0F, 304.0F);
        play.reactToObjects();
        EXPECT_EQ(her.failing, c.crushes) << c.what;
        if (c.crushes) {
            EXPECT_EQ(her.anim, heroAnim::crush) << c.what;
        }
    }
}

// Standing on the triangle sets onTriangle. The same square ahead at head height that crushes in
// blockAcrossHerTopEdgeCrushes then spares her.
TEST_F(reactionTest, squareAheadAtHeadHeightSparesHerOnATriangle) {
    addBlock(objectKind::triangle, 100.0F, 304.0F);  // she is on it
    addBlock(objectKind::square, 110.0F, 280.0F);
    walkAt(100.0F, 300.0F);
    play.reactToObjects();
    EXPECT_TRUE(her.onTriangle);
    EXPECT_FALSE(her.failing);
}

// The ramp climbs one pixel per pixel. moveStep advances her half a pixel a frame, so 64 frames
// take x from 100 to 132, and each pass lifts her the same half pixel.
TEST_F(reactionTest, triangleLiftsHerHalfAPixelPerFrame) {
    addBlock(objectKind::triangle, 116.0F, 304.0F);  // ramp from x 100 (foot 320) to x 132
    walkAt(100.0F, 304.0F);
    float lastY = her.y;
    for (int frame = 1; frame <= 64; ++frame) {
        her.moveStep();
        play.reactToObjects();
        // ASSERT stops the loop at the first failing frame instead of reporting every later one.
        ASSERT_FALSE(her.failing) << frame;
        EXPECT_TRUE(her.onTriangle);
        EXPECT_FALSE(her.falling);
        EXPECT_FLOAT_EQ(her.y, lastY - 0.5F) << frame;
        lastY = her.y;
    }
    EXPECT_FLOAT_EQ(her.x, 132.0F);
    EXPECT_FLOAT_EQ(her.bottom, 288.0F);  // 32 pixels higher at the right edge
}

// At x 95.5, where a square bumps her, a plain triangle puts her on its ramp, while a covered
// triangle bumps her like a square.
TEST_F(reactionTest, triangleCarryingATriangleIsASquare) {
    for (objectKind blockKind : {objectKind::triangle, objectKind::coveredTriangle}) {
        play.objects.placedObjects.clear();
        addBlock(blockKind, 116.0F, 304.0F);
        walkAt(95.5F, 304.0F);
        play.reactToObjects();
        // The cast only makes the enum print as a number in the failure message.
        EXPECT_EQ(her.failing, blockKind == objectKind::coveredTriangle) << static_cast<int>(blockKind);
        EXPECT_EQ(her.onTriangle, blockKind == objectKind::triangle) << static_cast<int>(blockKind);
    }
}

// Nearness goes by centres, not boxes. Her x 100 minus the block's 133.5 is -33.5, truncated to
// -33, which is out of reach even though the widened box overlaps her.
TEST_F(reactionTest, blocksFarFromHerCentreAreIgnored) {
    // A wide-boxed block whose centre is 33 pixels away: overlapping, yet not near.
    stageObject wide = object(objectKind::square, 133.5F, 304.0F, objectState::resting);
    // Widened after the box is built, so only the nearness rule can keep this block from reacting.
    wide.left = 90.0F;
    play.objects.placedObjects.push_back(wide);
    walkAt(100.0F, 304.0F);
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    play.objects.placedObjects[0].x = 132.9F;  // trunc(-32.9) is -32: near
    play.reactToObjects();
    EXPECT_TRUE(her.failing);
}

// The square bumps her, so the pass returns before any gimmick: the overlapping sign neither adds
// a life nor turns finished.
TEST_F(reactionTest, failureOnABlockEndsThePass) {
    addBlock(objectKind::square, 116.0F, 304.0F);
    addGimmick(objectKind::signCenter, 96.0F, 304.0F, objectState::resting, objectLook::signCenter);
    // Set beforehand so that its still being true shows the gimmick loop did not run.
    her.onGimmick = true;
    walkAt(95.5F, 304.0F);
    play.reactToObjects();
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(play.lives, 3);
    EXPECT_EQ(play.objects.gimmicks[0].state, objectState::resting);
    EXPECT_TRUE(her.onGimmick);  // the gimmick loop never started
}

// --- gimmicks ---

TEST_F(reactionTest, signCenterCountsOnceAndRecordsTheCheckpoint) {
    // Her right edge of 96.5 overlaps the sign's left edge of 96 by half a pixel. The pass adds a
    // life (3 to 4), flags a checkpoint in outcome() and records checkpointX as 96, her right edge
    // without its fraction. Finishing the sign keeps a later contact from counting.
    addGimmick(objectKind::signCenter, 112.0F, 304.0F, objectState::resting, objectLook::signCenter);  // box x 96..128
    walkAt(91.5F, 304.0F);                                                             // right edge 96.5
    play.reactToObjects();
    EXPECT_EQ(play.lives, 4);
    EXPECT_TRUE(play.outcome().checkpoint);
    EXPECT_EQ(play.checkpointX, 96);
    EXPECT_EQ(play.objects.gimmicks[0].state, objectState::finished);
    EXPECT_FALSE(her.failing);
    // She is now fully inside the finished sign, yet no second life comes and the checkpoint stays
    // at 96.
    walkAt(100.0F, 304.0F);
    play.reactToObjects();
    EXPECT_EQ(play.lives, 4);
    EXPECT_EQ(play.checkpointX, 96);
}

// A falling meteor crushes when its top reaches her centre. At y 320 its top is 304, level with
// her centre; at 321 its top of 305 meets her legs only.
TEST_F(reactionTest, fallingMeteorCrushes) {
    const struct {
        float meteorY;
        objectState state;
        bool crushes;
    } cases[] = {
        {320.0F, objectState::falling, true},   // top 304: level with her centre
        {321.0F, objectState::falling, false},  // overlaps her legs only
        {280.0F, objectState::falling, true},
        {280.0F, objectState::finished, false},  // a landed meteor lets her pass
    };
    for (const auto& c : cases) {
        play.objects.gimmicks.clear();
        addGimmick(objectKind::meteo, 100.0F, c.meteorY, c.state, objectLook::meteo);
        walkAt(100.0F, 304.0F);
        play.reactToObjects();
        EXPECT_EQ(her.failing, c.crushes) << c.meteorY << " " << static_cast<int>(c.state);
        if (c.crushes) {
            EXPECT_EQ(her.anim, heroAnim::crush);
        }
        // No case lands her on the meteor or moves her.
        EXPECT_FLOAT_EQ(her.y, 304.0F);
        EXPECT_FALSE(her.onGimmick);
    }
}

// A resting meteor is solid. At x 90 and at her height it bumps her. At y 330, with its top at
// 314, she lands on it while falling, with her feet on 314 and onGimmick set.
TEST_F(reactionTest, waitingMeteorIsAnObstacleOrAFloor) {
    // Behind her at her centre height: she bumps.
    addGimmick(objectKind::meteo, 90.0F, 304.0F, objectState::resting, objectLook::meteo);
    walkAt(100.0F, 304.0F);
    play.reactToObjects();
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(her.anim, heroAnim::bump);

    // Below her feet: she stands on it.
    play.objects.gimmicks.clear();
    addGimmick(objectKind::meteo, 100.0F, 330.0F, objectState::resting, objectLook::meteo);
    walkAt(100.0F, 304.0F);
    her.falling = true;
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.falling);
    EXPECT_TRUE(her.onGimmick);
    EXPECT_FLOAT_EQ(her.bottom, 314.0F);
}

// Its top of 320 equals her feet, so the rolling rock carries her without moving her.
TEST_F(reactionTest, rockTopLevelWithHerFeetCarriesHer) {
    addGimmick(objectKind::rock, 100.0F, 336.0F, objectState::rollingLeft, objectLook::rock);  // top 320
    walkAt(100.0F, 304.0F);
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_TRUE(her.onGimmick);
    EXPECT_FLOAT_EQ(her.y, 304.0F);
}

// While she walks, a rock whose top is above her feet by any amount (319, 319.5 or 288) is a
// collision. She is pushed back until her right edge meets its left edge of 100, giving x 95, and
// the rock is finished.
TEST_F(reactionTest, rockMetWhileWalkingIsACollision) {
    for (float rockY : {335.0F, 335.5F, 304.0F}) {
        play.objects.gimmicks.clear();
        addGimmick(objectKind::rock, 116.0F, rockY, objectState::rollingLeft, objectLook::rock);  // left 100
        walkAt(97.0F, 304.0F);                                                    // right 102
        play.reactToObjects();
        EXPECT_TRUE(her.failing) << rockY;
        EXPECT_EQ(her.anim, heroAnim::collision) << rockY;
        EXPECT_FLOAT_EQ(her.right, 100.0F) << rockY;  // pushed back against it
        EXPECT_FLOAT_EQ(her.x, 95.0F) << rockY;
        EXPECT_EQ(play.objects.gimmicks[0].state, objectState::finished) << rockY;
    }
}

// Falling with her feet at 320 onto a rock top of 314, she is set on it: bottom 314.
TEST_F(reactionTest, fallingOntoARockLandsOnIt) {
    addGimmick(objectKind::rock, 100.0F, 330.0F, objectState::rollingLeft, objectLook::rock);  // top 314
    walkAt(100.0F, 304.0F);
    her.falling = true;
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.falling);
    EXPECT_TRUE(her.onGimmick);
    EXPECT_FLOAT_EQ(her.bottom, 314.0F);
}

// On a triangle, a rock ahead is no collision. With its left edge of 94 behind her x of 100, she
// steps onto it with bottom 302. Once its left edge is 104, ahead of her x, she neither fails nor
// stands on it.
TEST_F(reactionTest, onATriangleARockAheadIsNoCollision) {
    addBlock(objectKind::triangle, 100.0F, 304.0F);
    // The ramp lifts her feet to 304; the rock's top is 2 pixels higher.
    addGimmick(objectKind::rock, 110.0F, 318.0F, objectState::rollingLeft, objectLook::rock);  // left 94, top 302
    walkAt(100.0F, 300.0F);
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_TRUE(her.onGimmick);
    EXPECT_FLOAT_EQ(her.bottom, 302.0F);

    play.objects.gimmicks.clear();
    addGimmick(objectKind::rock, 120.0F, 318.0F, objectState::rollingLeft, objectLook::rock);  // left 104 > her x
    walkAt(100.0F, 300.0F);
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.onGimmick);
}

// The stone's box, x 96..100, overlaps her right edge of 97. Walking, she trips with the fall
// animation. Falling, or standing on the triangle placed at x 100, y 320, the same overlap does
// nothing.
TEST_F(reactionTest, stoneTripsHerOnlyWhenSheWalksOnTheGround) {
    const struct {
        const char* what;
        bool falling;
        bool onTriangle;
        bool fails;
    } cases[] = {
        {"walking", false, false, true},
        {"falling", true, false, false},
        {"on a triangle", false, true, false},
    };
    for (const auto& c : cases) {
        play.objects.gimmicks.clear();
        play.objects.placedObjects.clear();
        addGimmick(objectKind::stone, 112.0F, 304.0F, objectState::resting, objectLook::stone);  // box x 96..100, y 315..320
        if (c.onTriangle) addBlock(objectKind::triangle, 100.0F, 320.0F);
        walkAt(92.0F, 304.0F);
        her.falling = c.falling;
        play.reactToObjects();
        EXPECT_EQ(her.failing, c.fails) << c.what;
        if (c.fails) {
            EXPECT_EQ(her.anim, heroAnim::fall) << c.what;
        }
    }
}

// The box is x 111..113 with its centre at 112. Her centre exactly on it does nothing. Half a
// pixel past, the trap springs: she gets the trap reaction, and the trap's look switches to
// trapAnim before it is finished.
TEST_F(reactionTest, trapSpringsOnceHerCentrePassesItsCentre) {
    addGimmick(objectKind::trap, 112.0F, 304.0F, objectState::resting, objectLook::trap);  // box x 111..113
    walkAt(112.0F, 304.0F);
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_EQ(play.objects.gimmicks[0].look, objectLook::trap);
    walkAt(112.5F, 304.0F);
    play.reactToObjects();
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(her.anim, heroAnim::trapReaction);
    EXPECT_EQ(play.objects.gimmicks[0].look, objectLook::trapAnim);
    EXPECT_EQ(play.objects.gimmicks[0].state, objectState::finished);
}

// The loop goes in vector order and stops at the first gimmick beyond viewRight, so the far stone
// listed first hides the near one that overlaps her. With viewRight 700 the far stone no longer
// stops the loop, and the near stone trips her.
TEST_F(reactionTest, gimmickLoopStopsAtTheFirstOneBeyondTheView) {
    addGimmick(objectKind::stone, 700.0F, 304.0F, objectState::resting, objectLook::stone);
    addGimmick(objectKind::stone, 112.0F, 304.0F, objectState::resting, objectLook::stone);
    walkAt(92.0F, 304.0F);
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    play.viewRight = 700;  // now the far stone is in view
    play.reactToObjects();
    EXPECT_TRUE(her.failing);
}

// Each switch line holds a key, a cell code, a column and a row. The switch at x 240 is in column
// 7, and only lines whose key text is "7" act, so "07" and "17" are left out. play.grid is indexed
// [row][column].
TEST_F(reactionTest, switchRewritesTheWorkingGridButNotTheStageFilesOne) {
    startWith({{"7", 1, 9, 5}, {"07", 2, 10, 5}, {"7", 8, 11, 5}, {"17", 1, 12, 5}});
    addGimmick(objectKind::switchKind, 240.0F, 304.0F, objectState::resting, objectLook::switchOff);  // column 7, box x 230..249
    // Her right edge of 231 overlaps the switch box, x 230..249.
    walkAt(226.0F, 304.0F);
    play.reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_EQ(play.objects.gimmicks[0].state, objectState::finished);
    EXPECT_EQ(play.grid[5][9], 1);
    EXPECT_EQ(play.grid[5][11], 8);
    EXPECT_EQ(play.grid[5][10], 0);  // "07" is not column 7
    EXPECT_EQ(play.grid[5][12], 0);
    EXPECT_EQ(fileGrid, flatGrid());

    // A pressed switch does not act again on her.
    play.grid[5][9] = 0;
    play.reactToObjects();
    EXPECT_EQ(play.grid[5][9], 0);
}

// Actions apply in list order, so of two actions on column 4, row 2, the later code 8 stays.
TEST_F(reactionTest, laterActionOnTheSameCellWins) {
    startWith({{"3", 1, 4, 2}, {"3", 8, 4, 2}});
    play.applySwitch(3);
    EXPECT_EQ(play.grid[2][4], 8);
}

// Lines with column -1 or 40, or row -1 or 16, fall outside the 40 by 16 grid and are skipped.
// Only the in-range line sets column 4, row 2 to code 2.
TEST_F(reactionTest, switchActionsOutsideTheGridAreSkipped) {
    startWith({{"3", 1, -1, 2}, {"3", 1, 4, -1}, {"3", 1, 40, 2}, {"3", 1, 4, 16}, {"3", 2, 4, 2}});
    const stageGrid before = play.grid;
    play.applySwitch(3);
    stageGrid expected = before;
    expected[2][4] = 2;
    EXPECT_EQ(play.grid, expected);
}

// Key "4" does not match the switch's column 7, so the grid is unchanged, yet touching the switch
// still finishes it.
TEST_F(reactionTest, switchWithoutActionsChangesNothing) {
    startWith({{"4", 1, 9, 5}});
    addGimmick(objectKind::switchKind, 240.0F, 304.0F, objectState::resting, objectLook::switchOff);
    walkAt(226.0F, 304.0F);
    const stageGrid before = play.grid;
    play.reactToObjects();
    EXPECT_EQ(play.grid, before);
    EXPECT_EQ(play.objects.gimmicks[0].state, objectState::finished);
}

}  // namespace
}  // namespace komorebi
