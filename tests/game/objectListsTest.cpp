// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objectLists.h"
#include "rulesSupport.h"

namespace komorebi {
namespace {

// The expected build result for one gimmick: its kind code, look key, state and speed, and its
// centre with the four box edges.
struct expectedObject {
    int kind;
    const char* key;
    int state;
    float speed;
    float x, y, top, bottom, left, right;
};

// Besides the given fields, every built object must start with frameCounter 0 and targetY 0.
void expectObject(const stageObject& object, const expectedObject& want, const std::string& where) {
    EXPECT_EQ(static_cast<int>(object.kind), want.kind) << where;
    EXPECT_STREQ(lookKey(object.look), want.key) << where;
    EXPECT_EQ(static_cast<int>(object.state), want.state) << where;
    EXPECT_EQ(object.speed, want.speed) << where;
    EXPECT_EQ(object.frameCounter, 0) << where;
    EXPECT_EQ(object.targetY, 0.0F) << where;
    EXPECT_EQ(object.x, want.x) << where;
    EXPECT_EQ(object.y, want.y) << where;
    EXPECT_EQ(object.top, want.top) << where;
    EXPECT_EQ(object.bottom, want.bottom) << where;
    EXPECT_EQ(object.left, want.left) << where;
    EXPECT_EQ(object.right, want.right) << where;
}

// Gimmicks everywhere, including the last column and the last row.
stageGrid gimmickGrid() {
    // Since the last column and the last row are skipped, only the 3×3 corner is scanned. Column
    // by column, that gives switch and rock, then trap and stone, then centre sign and meteor. The
    // 11 in row 3 and everything in column 3 are never read.
    return {
        {12, 13, 0, 10},
        {10, 0, 6, 0},
        {0, 11, 9, 5},
        {11, 0, 0, 0},
    };
}

TEST(objectListsTest, buildScansColumnByColumnAndSkipsTheLastColumnAndRow) {
    objectLists stage;
    stage.build(gimmickGrid(), 0);

    // Centres are column*32+16 and row*32+16, except for the meteor, which is built at y -8
    // whatever its row. Rocks start falling (1) with speed 1. The switch's left edge equals its x
    // (16) until it is first updated.
    const expectedObject expected[] = {
        {12, "switch", 0, 0.0F, 16, 16, 20, 32, 16, 25},    {10, "rock", 1, 1.0F, 16, 48, 32, 64, 0, 32},
        {13, "trap", 0, 0.0F, 48, 16, 31, 32, 47, 49},      {11, "stone", 0, 0.0F, 48, 80, 91, 96, 32, 36},
        {6, "signCenter", 0, 0.0F, 80, 48, 32, 64, 64, 96}, {9, "meteo", 0, 0.0F, 80, -8, -24, 8, 64, 96},
    };
    ASSERT_EQ(stage.gimmicks.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        expectObject(stage.gimmicks[i], expected[i], "gimmick " + std::to_string(i));
    EXPECT_TRUE(stage.placedObjects.empty());
}

TEST(objectListsTest, restartFromTheCheckpointBuildsTheCentreSignFinished) {
    objectLists stage;
    // With 90 as the second argument, the centre sign at x 80 is built finished (99).
    stage.build(gimmickGrid(), 90);
    ASSERT_EQ(stage.gimmicks.size(), 6U);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[4].kind), 6);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[4].state), 99);
    // Only the sign differs.
    EXPECT_EQ(static_cast<int>(stage.gimmicks[1].state), 1);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[5].state), 0);
}

TEST(objectListsTest, buildReplacesEverythingFromBefore) {
    objectLists stage;
    stage.build(gimmickGrid(), 0);
    stage.placeObject(static_cast<objectKind>(98), 16.0F, -16.0F, 48.0F);
    stage.gimmicks[1].x = 500.0F;
    // The second build empties the placed list and drops the moved rock. Its only gimmick is the
    // meteor in column 1, at x 48, y -8.
    const stageGrid second = {{0, 0, 0}, {0, 9, 0}, {0, 0, 0}};
    stage.build(second, 0);
    ASSERT_EQ(stage.gimmicks.size(), 1U);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[0].kind), 9);
    EXPECT_EQ(stage.gimmicks[0].x, 48.0F);
    EXPECT_EQ(stage.gimmicks[0].y, -8.0F);
    EXPECT_TRUE(stage.placedObjects.empty());
}

TEST(objectListsTest, narrowOrShortGridsGiveNoGimmicks) {
    // The column count comes from row 0. A one-cell row 0 makes column 0 the last column, so it is
    // skipped.
    const stageGrid cases[] = {
        {{10}, {10, 10, 10}, {0, 0, 0}},  // row 0 one cell wide
        {{10, 10, 10}},                   // one row: it is the last one
        {},
    };
    for (const stageGrid& grid : cases) {
        objectLists stage;
        stage.build(grid, 0);
        EXPECT_TRUE(stage.gimmicks.empty()) << grid.size();
    }
    // Two cells are enough for the first column.
    objectLists stage;
    // The rock in column 0, row 0 is inside both limits.
    stage.build({{10, 0}, {0, 0}}, 0);
    EXPECT_EQ(stage.gimmicks.size(), 1U);
}

TEST(objectListsTest, rowsShorterThanRowZeroAreNotReadBeyondTheirEnd) {
    objectLists stage;
    // Row 1 holds only column 0, so columns 1 and 2 of that row are never read. The rock found is
    // the one in row 1, at y 48.
    stage.build({{0, 0, 0, 0}, {10}, {0, 0, 0, 0}}, 0);
    ASSERT_EQ(stage.gimmicks.size(), 1U);
    EXPECT_EQ(stage.gimmicks[0].y, 48.0F);
}

struct boxCase {
    int kind;
    float top, bottom, left, right;
};

TEST(objectListsTest, boxRuleByKind) {
    // With x 100.5 and y 50.25: the stone spans y+11..y+16 and x-16..x-12; the switch y+4..y+16
    // and x-10..x+9; the trap y+15..y+16 and x-1..x+1. Every other listed kind, 97 to 99 included,
    // is ±16 in both directions.
    const boxCase cases[] = {
        {11, 61.25F, 66.25F, 84.5F, 88.5F},  {12, 54.25F, 66.25F, 90.5F, 109.5F}, {13, 65.25F, 66.25F, 99.5F, 101.5F},
        {6, 34.25F, 66.25F, 84.5F, 116.5F},  {9, 34.25F, 66.25F, 84.5F, 116.5F},  {10, 34.25F, 66.25F, 84.5F, 116.5F},
        {97, 34.25F, 66.25F, 84.5F, 116.5F}, {98, 34.25F, 66.25F, 84.5F, 116.5F}, {99, 34.25F, 66.25F, 84.5F, 116.5F},
    };
    for (const boxCase& item : cases) {
        stageObject object;
        object.kind = static_cast<objectKind>(item.kind);
        object.x = 100.5F;
        object.y = 50.25F;
        updateObjectBox(object);
        EXPECT_EQ(object.top, item.top) << item.kind;
        EXPECT_EQ(object.bottom, item.bottom) << item.kind;
        EXPECT_EQ(object.left, item.left) << item.kind;
        EXPECT_EQ(object.right, item.right) << item.kind;
    }
}

TEST(objectListsTest, aSwitchGetsItsWiderBoxOnItsFirstUpdate) {
    objectLists stage;
    // The switch sits in column 0, row 1, at x 16, y 48.
    stage.build({{0, 0}, {12, 0}, {0, 0}}, 0);
    stageObject& button = stage.gimmicks.at(0);
    EXPECT_EQ(button.left, 16.0F);
    updateObjectBox(button);
    // The update applies the switch rule: left 16 - 10 = 6, right 16 + 9 = 25, top 48 + 4 = 52.
    EXPECT_EQ(button.left, 6.0F);
    EXPECT_EQ(button.right, 25.0F);
    EXPECT_EQ(button.top, 52.0F);
}

struct placeCase {
    int kind;
    const char* key;  // nullptr: nothing is placed
};

TEST(objectListsTest, placeObjectAcceptsSquaresAndTrianglesOnly) {
    // Kinds 97, 10 and 0 are refused and leave the list empty.
    const placeCase cases[] = {{98, "square"}, {99, "triangle"}, {97, nullptr}, {10, nullptr}, {0, nullptr}};
    for (const placeCase& item : cases) {
        objectLists stage;
        stage.placeObject(static_cast<objectKind>(item.kind), 112.0F, -16.0F, 208.0F);
        if (item.key == nullptr) {
            EXPECT_TRUE(stage.placedObjects.empty()) << item.kind;
            continue;
        }
        ASSERT_EQ(stage.placedObjects.size(), 1U) << item.kind;
        const stageObject& object = stage.placedObjects[0];
        EXPECT_EQ(static_cast<int>(object.kind), item.kind);
        EXPECT_STREQ(lookKey(object.look), item.key);
        // A placed block starts falling (1) toward its targetY, with speed 0 and a ±16 box around
        // (112,-16).
        EXPECT_EQ(static_cast<int>(object.state), 1);
        EXPECT_EQ(object.speed, 0.0F);
        EXPECT_EQ(object.frameCounter, 0);
        EXPECT_EQ(object.x, 112.0F);
        EXPECT_EQ(object.y, -16.0F);
        EXPECT_EQ(object.targetY, 208.0F);
        EXPECT_EQ(object.top, -32.0F);
        EXPECT_EQ(object.bottom, 0.0F);
        EXPECT_EQ(object.left, 96.0F);
        EXPECT_EQ(object.right, 128.0F);
    }
}

TEST(objectListsTest, atMostEightPlacedObjects) {
    objectLists stage;
    // Of ten attempts, the eighth (i = 7, x 16 + 224 = 240) is the last accepted. Later ones are
    // dropped rather than replacing older blocks.
    for (int i = 0; i < 10; ++i) stage.placeObject(i % 2 == 0 ? objectKind::square : objectKind::triangle, 16.0F + 32.0F * i, -16.0F, 400.0F);
    ASSERT_EQ(stage.placedObjects.size(), 8U);
    EXPECT_EQ(stage.placedObjects.back().x, 240.0F);
    stage.placedObjects.erase(stage.placedObjects.begin());
    // Freeing one slot lets the next placement be appended at the back.
    stage.placeObject(static_cast<objectKind>(99), 600.0F, -16.0F, 400.0F);
    ASSERT_EQ(stage.placedObjects.size(), 8U);
    EXPECT_EQ(stage.placedObjects.back().x, 600.0F);
}

TEST(objectListsTest, triggerGimmickFinishesItAndSpringsTraps) {
    objectLists stage;
    stage.build(gimmickGrid(), 0);
    // Every index from 0 to 5 is valid. The trap (index 2) also switches to its sprung look with a
    // fresh counter, while the rock and the switch keep their looks.
    for (int i = 0; i < 6; ++i) stage.triggerGimmick(i);
    for (const stageObject& object : stage.gimmicks) EXPECT_EQ(static_cast<int>(object.state), 99) << static_cast<int>(object.kind);
    EXPECT_STREQ(lookKey(stage.gimmicks[2].look), "trapAnim");
    EXPECT_STREQ(lookKey(stage.gimmicks[1].look), "rock");
    EXPECT_STREQ(lookKey(stage.gimmicks[0].look), "switch");
    EXPECT_EQ(stage.gimmicks[2].frameCounter, 0);
}

TEST(objectListsTest, triggerGimmickOutsideTheListChangesNothing) {
    objectLists stage;
    stage.build(gimmickGrid(), 0);
    // -1 and 6, which equals the list size, are both ignored and change nothing.
    stage.triggerGimmick(-1);
    stage.triggerGimmick(6);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[0].state), 0);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[5].state), 0);
    EXPECT_STREQ(lookKey(stage.gimmicks[2].look), "trap");
}


// --- animation: what a showing of the objects goes through ---

TEST(objectListsAnimationTest, aShowingStopsAtTheFirstGimmickAtOrRightOfTheViewEdge) {
    stageGrid grid = test::emptyGrid(23, 3);
    grid[0][19] = 11;  // left 608
    grid[0][20] = 12;  // left 656 until its first update
    grid[1][20] = 11;  // left 640, but listed after the switch
    objectLists stage;
    stage.build(grid, 0);
    // animateObjects(edge, pass) counts gimmicks in list order until the first whose left is at or
    // past the edge. At 656 it stops at the switch, so only the stone is counted, not the stone
    // behind the switch in row 1.
    EXPECT_FALSE(stage.animateObjects(656, 0));
    EXPECT_EQ(stage.shown[0].gimmicks, 1);
    EXPECT_FALSE(stage.shown[0].cutByTrap);
    // At 657 all three are shown. The second argument picks which shown record, and which
    // shownFrame slot, the pass fills.
    EXPECT_FALSE(stage.animateObjects(657, 1));
    EXPECT_EQ(stage.shown[1].gimmicks, 3);
    EXPECT_EQ(stage.shown[0].gimmicks, 1);  // each pass keeps its own record
}

TEST(objectListsAnimationTest, stoppedRockShowsItsFirstFrameAndRollingRocksLoop) {
    stageGrid grid = test::emptyGrid(6, 3);
    grid[0][1] = 10;
    grid[0][2] = 10;
    grid[0][3] = 10;
    objectLists stage;
    stage.build(grid, 0);
    stage.gimmicks[0].state = objectState::finished;
    stage.gimmicks[0].frameCounter = 25;
    stage.gimmicks[1].state = objectState::rollingLeft;
    stage.gimmicks[1].frameCounter = 9;
    stage.gimmicks[2].state = objectState::rollingLeft;
    stage.gimmicks[2].frameCounter = 39;

    // Rolling rocks run a 40-frame strip: from 39 the next step would reach 40, so frame 39 is
    // shown and the counter wraps to 0.
    EXPECT_FALSE(stage.animateObjects(640, 0));

    // A finished rock's counter restarts and is advanced once, so it shows 1 and its counter
    // becomes 1.
    EXPECT_EQ(stage.gimmicks[0].shownFrame[0], 1);
    // A rolling rock's counter advances and is what gets shown: 9 becomes 10.
    EXPECT_EQ(stage.gimmicks[1].shownFrame[0], 10);
    EXPECT_EQ(stage.gimmicks[2].shownFrame[0], 39);  // its last frame shown, then
    EXPECT_EQ(stage.gimmicks[0].frameCounter, 1);
    EXPECT_EQ(stage.gimmicks[1].frameCounter, 10);
    EXPECT_EQ(stage.gimmicks[2].frameCounter, 0);  // ended, so it starts over
}

TEST(objectListsAnimationTest, pressedSwitchIsSkippedButCounted) {
    stageGrid grid = test::emptyGrid(6, 3);
    grid[0][1] = 10;
    grid[0][2] = 12;
    objectLists stage;
    stage.build(grid, 0);
    stage.gimmicks[1].state = objectState::finished;
    stage.gimmicks[1].shownFrame[0] = 7;
    EXPECT_FALSE(stage.animateObjects(640, 0));
    EXPECT_EQ(stage.shown[0].gimmicks, 2);
    // The finished switch keeps its shownFrame of 7 but still counts toward the 2 gimmicks shown.
    EXPECT_EQ(stage.gimmicks[1].shownFrame[0], 7);
    EXPECT_EQ(stage.gimmicks[0].shownFrame[0], 1);
}

TEST(objectListsAnimationTest, endOfTheSprungTrapEndsTheShowingEarly) {
    stageGrid grid = test::emptyGrid(6, 3);
    grid[0][1] = 13;
    grid[0][2] = 11;
    objectLists stage;
    stage.build(grid, 0);
    stage.placeObject(objectKind::square, 16.0F, -16.0F, 400.0F);
    // Springing the trap at index 0 gives it the sprung strip with its counter at 0.
    stage.triggerGimmick(0);

    // Passes 1 to 19 show trap frames 1 to 19, plus the stone behind it.
    for (int pass = 1; pass <= 19; ++pass) {
        ASSERT_FALSE(stage.animateObjects(640, 0)) << pass;
        ASSERT_EQ(stage.shown[0].gimmicks, 2) << pass;
        ASSERT_EQ(stage.gimmicks[0].shownFrame[0], pass);
    }
    // The 20th pass ends the trap's strip. The showing stops after the trap and counts only it,
    // returns true and records the cut in pass 1's record, with the last frame 19 shown.
    EXPECT_TRUE(stage.animateObjects(640, 1));
    EXPECT_TRUE(stage.shown[1].cutByTrap);
    EXPECT_EQ(stage.shown[1].gimmicks, 1);
    EXPECT_EQ(stage.gimmicks[0].shownFrame[1], 19);
    // Once ended it stays ended.
    EXPECT_TRUE(stage.animateObjects(640, 0));
    EXPECT_TRUE(stage.shown[0].cutByTrap);
    // Out of view it no longer ends the showing.
    EXPECT_FALSE(stage.animateObjects(33, 0));
    EXPECT_FALSE(stage.shown[0].cutByTrap);
    EXPECT_EQ(stage.shown[0].gimmicks, 0);
}

TEST(objectListsAnimationTest, placedObjectsAreAlwaysShownAndTheCounterKeepsWhatIsLeft) {
    objectLists stage;
    stage.build(test::emptyGrid(20, 3), 0);
    // remainingBlocks is 8 minus the number of placed blocks.
    EXPECT_EQ(stage.remainingBlocks(), 8);
    stage.placeObject(objectKind::square, 112.0F, -16.0F, 400.0F);
    stage.placeObject(objectKind::triangle, 2000.0F, 50.0F, 400.0F);
    stage.placeObject(objectKind::square, 16.0F, 100.0F, 400.0F);
    EXPECT_EQ(stage.remainingBlocks(), 5);
    stage.placedObjects[1].shownFrame[0] = 5;
    // Every placed block gets shownFrame 0 on each pass, even the one at x 2000 beyond edge 740,
    // which overwrites the 5.
    EXPECT_FALSE(stage.animateObjects(740, 0));
    // Still pictures: the frame shown is 0, wherever the block is.
    for (const stageObject& block : stage.placedObjects) EXPECT_EQ(block.shownFrame[0], 0);
    for (int i = 0; i < 7; ++i) stage.placeObject(objectKind::square, 16.0F, 100.0F, 400.0F);
    EXPECT_EQ(stage.placedObjects.size(), 8U);
    // Of the seven further tries, only five fit before the cap of 8, which leaves 0.
    EXPECT_EQ(stage.remainingBlocks(), 0);
}

// Equal lists are equal whatever was shown: the view's records do not count.
TEST(objectListsAnimationTest, whatWasShownIsNotPartOfTheValue) {
    objectLists a;
    a.build(gimmickGrid(), 0);
    objectLists b = a;
    b.gimmicks[1].shownFrame[1] = 3;
    b.shown[0].gimmicks = 4;
    // The shownFrame slots and the shown records are left out of ==, but frameCounter counts.
    EXPECT_TRUE(a == b);
    b.gimmicks[1].frameCounter = 3;
    EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace komorebi
