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

// Builds one object straight from ints: only kind 10 gets speed 1, and updateObjectBox fills the
// box edges from x and y, which the tests check as x − 16 on the left (x − 10 for a switch) and y
// + 16 at the bottom.
stageObject makeObject(int kind, float x, float y, int state) {
    stageObject object;
    object.kind = static_cast<objectKind>(kind);
    object.x = x;
    object.y = y;
    object.state = static_cast<objectState>(state);
    object.speed = kind == 10 ? 1.0F : 0.0F;
    object.targetY = 1000.0F;
    updateObjectBox(object);
    return object;
}

// All three object steps of one frame with the view at the stage start.
int frame(objectLists& stage, const stageGrid& grid, float heroineX = 0.0F) {
    // Move, settle against the grid, then resolve contacts, with the view spanning 0 to 640; the
    // frame's result is what resolveContacts returns.
    stage.moveObjects(0, 640, heroineX);
    stage.settleObjects(grid, 640);
    return stage.resolveContacts(640);
}

// --- placed objects against each other ---

struct stackCase {
    int lowerKind;
    int lowerState;
    int upperKind;
    int wantLowerKind;
    int wantUpperState;
};

// Each case puts a falling upper object at y 120 over a lower one at y 144; the upper is set to y
// 112, 32 above, and the result is -1 with no gimmicks. The lower changes from 99 to 97 only for a
// resting 99 under a 99, and that upper stays falling; otherwise the upper rests unless the lower
// is still falling.
TEST(contactTest, fallingBlockIsPutOnTheEarlierBlock) {
    const stackCase cases[] = {
        {99, 0, 99, 97, 1},  // triangle on triangle: the lower one is covered, the upper one keeps falling
        {98, 0, 99, 98, 0}, {99, 0, 98, 99, 0}, {98, 0, 98, 98, 0},
        {97, 0, 99, 97, 0}, {99, 1, 99, 99, 1},  // both still falling: only put on it
    };
    for (const stackCase& item : cases) {
        objectLists stage;
        stage.placedObjects = {makeObject(item.lowerKind, 112.0F, 144.0F, item.lowerState),
                               makeObject(item.upperKind, 112.0F, 120.0F, 1)};
        EXPECT_EQ(stage.resolveContacts(640), -1);
        const stageObject& lower = stage.placedObjects[0];
        const stageObject& upper = stage.placedObjects[1];
        const std::string where = std::to_string(item.lowerKind) + " under " + std::to_string(item.upperKind);
        EXPECT_EQ(static_cast<int>(lower.kind), item.wantLowerKind) << where;
        EXPECT_EQ(lower.y, 144.0F) << where;
        EXPECT_EQ(static_cast<int>(upper.kind), item.upperKind) << where;
        EXPECT_EQ(upper.y, 112.0F) << where;
        EXPECT_EQ(upper.bottom, 128.0F) << where;
        EXPECT_EQ(static_cast<int>(upper.state), item.wantUpperState) << where;
    }
}

// The first pass covers the lower triangle but leaves the upper falling; only the second pass
// brings the upper to rest, still kind 99.
TEST(contactTest, triangleLandingOnATriangleRestsInTheNextPass) {
    objectLists stage;
    stage.placedObjects = {makeObject(99, 112.0F, 144.0F, 0), makeObject(99, 112.0F, 120.0F, 1)};
    stage.resolveContacts(640);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[1].state), 1);
    stage.resolveContacts(640);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[0].kind), 97);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[1].state), 0);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[1].kind), 99);
}

struct restingPairCase {
    int lowerKind;
    int upperKind;
    float upperX;
    int wantLowerKind;
};

// Both rest, at y 144 and 112; x differences of 0 and 31.5 cover the lower one, 32 leaves it
// alone, and a 98 on either side never changes the lower.
TEST(contactTest, restingTrianglesTouchingCoverTheEarlierOne) {
    const restingPairCase cases[] = {
        {99, 99, 112.0F, 97}, {99, 99, 143.5F, 97}, {99, 99, 144.0F, 99},  // dx 31 still counts, 32 not
        {98, 98, 112.0F, 98}, {98, 99, 112.0F, 98}, {99, 98, 112.0F, 99},
    };
    for (const restingPairCase& item : cases) {
        objectLists stage;
        stage.placedObjects = {makeObject(item.lowerKind, 112.0F, 144.0F, 0),
                               makeObject(item.upperKind, item.upperX, 112.0F, 0)};
        stage.resolveContacts(640);
        EXPECT_EQ(static_cast<int>(stage.placedObjects[0].kind), item.wantLowerKind) << item.lowerKind << " " << item.upperX;
        EXPECT_EQ(static_cast<int>(stage.placedObjects[1].kind), item.upperKind);
        EXPECT_EQ(stage.placedObjects[1].y, 112.0F);
    }
}

// Only a later object is put onto an earlier one: the earlier block, falling at y 130 above the
// later resting one at 144, keeps its y and its falling state.
TEST(contactTest, anEarlierBlockIsNeverMovedOntoALaterOne) {
    objectLists stage;
    stage.placedObjects = {makeObject(98, 112.0F, 130.0F, 1), makeObject(98, 112.0F, 144.0F, 0)};
    stage.resolveContacts(640);
    EXPECT_EQ(stage.placedObjects[0].y, 130.0F);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[0].state), 1);
    EXPECT_EQ(stage.placedObjects[1].y, 144.0F);
}

// --- gimmicks against each other ---

struct gimmickPairCase {
    // wantResult is what resolveContacts returns for viewRight; in these cases it is -1 whenever
    // no switch ends pressed.
    const char* name;
    stageObject first;
    stageObject second;
    int viewRight;
    int wantResult;
    float wantFirstX, wantFirstY;
    int wantFirstState;
    float wantSecondX, wantSecondY;
    int wantSecondState;
};

// A pressed switch at x 112 reports 3. Traced: with the view ending at 113, the rock at x 130,
// left edge 114, is not reached; level rocks are set 32 apart and both stop, the later moving from
// 140 to 144 or the earlier from 150 to 176; an earlier rock above another ends at y 53, 32 above
// it; corner contact counts at dx 31 but not 32.
TEST(contactTest, gimmickPairs) {
    const gimmickPairCase cases[] = {
        {"switch then rock", makeObject(12, 112, 80, 0), makeObject(10, 130, 80, 3), 640, 3, 112, 80, 99, 130, 80, 3},
        {"rock then switch", makeObject(10, 112, 70, 1), makeObject(12, 112, 80, 0), 640, 3, 112, 70, 1, 112, 80, 99},
        {"rock then switch apart", makeObject(10, 112, 60, 1), makeObject(12, 112, 80, 0), 640, -1, 112, 60, 1, 112, 80,
         0},
        {"rock beyond the view", makeObject(12, 112, 80, 0), makeObject(10, 130, 80, 3), 113, -1, 112, 80, 0, 130, 80,
         3},
        {"two switches", makeObject(12, 112, 80, 0), makeObject(12, 116, 80, 0), 640, -1, 112, 80, 0, 116, 80, 0},
        {"meteor then rock", makeObject(9, 112, 80, 99), makeObject(10, 120, 80, 3), 640, -1, 112, 80, 99, 120, 80, 3},
        {"stone then switch", makeObject(11, 112, 80, 0), makeObject(12, 100, 80, 0), 640, -1, 112, 80, 0, 100, 80, 0},
        {"rocks level, later one right", makeObject(10, 112, 80, 3), makeObject(10, 140, 80, 3), 640, -1, 112, 80, 99,
         144, 80, 99},
        {"rocks level, later one left", makeObject(10, 150, 80, 3), makeObject(10, 144, 80, 3), 640, -1, 176, 80, 99,
         144, 80, 99},
        {"earlier rock on a resting one", makeObject(10, 112, 60, 99), makeObject(10, 112, 85, 99), 640, -1, 112, 53, 3,
         112, 85, 99},
        {"earlier rock on a falling one", makeObject(10, 112, 60, 99), makeObject(10, 112, 85, 1), 640, -1, 112, 53, 99,
         112, 85, 1},
        {"later rock on the earlier one", makeObject(10, 112, 85, 3), makeObject(10, 112, 60, 1), 640, -1, 112, 85, 3,
         112, 53, 1},
        {"corner contact out of range", makeObject(10, 112, 80, 99), makeObject(10, 144, 112, 99), 640, -1, 112, 80, 99,
         144, 112, 99},
        {"corner contact in range", makeObject(10, 112, 80, 99), makeObject(10, 143, 112, 99), 640, -1, 112, 80, 3, 143,
         112, 99},
    };
    for (const gimmickPairCase& item : cases) {
        objectLists stage;
        stage.gimmicks = {item.first, item.second};
        EXPECT_EQ(stage.resolveContacts(item.viewRight), item.wantResult) << item.name;
        const stageObject& first = stage.gimmicks[0];
        const stageObject& second = stage.gimmicks[1];
        EXPECT_EQ(first.x, item.wantFirstX) << item.name;
        EXPECT_EQ(first.y, item.wantFirstY) << item.name;
        EXPECT_EQ(static_cast<int>(first.state), item.wantFirstState) << item.name;
        EXPECT_EQ(second.x, item.wantSecondX) << item.name;
        EXPECT_EQ(second.y, item.wantSecondY) << item.name;
        EXPECT_EQ(static_cast<int>(second.state), item.wantSecondState) << item.name;
        // Switch boxes reach 10 pixels left of x, the other kinds here 16.
        EXPECT_EQ(first.left, item.wantFirstX - (first.kind == objectKind::switchKind ? 10.0F : 16.0F)) << item.name;
        EXPECT_EQ(second.bottom, item.wantSecondY + 16.0F) << item.name;
    }
}

// The switch sits at column 3 and the rock at column 5 on a floor in row 3. The rock reaches x 138
// after 39 frames without contact; each of the next 52 frames, down to x 86, reports column 3, and
// the frame after reports -1 while the switch stays pressed.
TEST(contactTest, rockRollingOverASwitchReportsItsColumnEveryFrameOfTheContact) {
    stageGrid grid = emptyGrid(20, 5);
    fillRow(grid, 3, 0, 19, 1);
    grid[2][3] = 12;  // box 102..121 once updated
    grid[2][5] = 10;
    objectLists stage;
    stage.build(grid, 0);
    const stageObject& button = stage.gimmicks[0];
    const stageObject& rock = stage.gimmicks[1];

    for (int i = 1; i <= 39; ++i) ASSERT_EQ(frame(stage, grid), -1) << i;
    EXPECT_EQ(rock.x, 138.0F);
    EXPECT_EQ(static_cast<int>(button.state), 0);
    for (int i = 40; i <= 91; ++i) ASSERT_EQ(frame(stage, grid), 3) << i;
    EXPECT_EQ(static_cast<int>(button.state), 99);
    EXPECT_EQ(rock.x, 86.0F);
    EXPECT_EQ(static_cast<int>(rock.state), 3);
    EXPECT_EQ(frame(stage, grid), -1);
    EXPECT_EQ(static_cast<int>(button.state), 99);
}

// --- gimmicks against placed objects ---

struct rockBlockCase {
    const char* name;
    stageObject rock;
    stageObject block;
    float wantRockX, wantRockY;
    int wantRockState;
    float wantBlockY;
    int wantBlockState;
};

// Traced: a rock falling onto a block at y 120 lands at 88 and rolls (state 3); beside a block at
// x 130 or 94 it is set to 98 or 126; a block above it is pushed up to 68. Rolling from 131 into a
// resting block at x 100 sets the rock to 132 and stops it, but a block at 99, 32 away, is not
// touched. A block coming onto a rock's top is set to y 48 and rests only if the rock was stopped.
TEST(contactTest, rockAgainstPlacedObjects) {
    const rockBlockCase cases[] = {
        {"falling onto a block", makeObject(10, 112, 100, 1), makeObject(98, 112, 120, 0), 112, 88, 3, 120, 0},
        {"falling beside a block on its right", makeObject(10, 112, 100, 1), makeObject(98, 130, 110, 0), 98, 100, 3,
         110, 0},
        {"falling beside a block on its left", makeObject(10, 112, 100, 1), makeObject(98, 94, 110, 0), 126, 100, 3,
         110, 0},
        {"falling with a block above", makeObject(10, 112, 100, 1), makeObject(98, 112, 80, 0), 112, 100, 1, 68, 0},
        {"rolling into a resting block", makeObject(10, 131, 80, 3), makeObject(98, 100, 80, 0), 132, 80, 99, 80, 0},
        {"rolling into a triangle", makeObject(10, 131, 80, 3), makeObject(99, 100, 80, 0), 132, 80, 99, 80, 0},
        {"rolling under a block coming down into it", makeObject(10, 131, 80, 3), makeObject(98, 100, 70, 1), 132, 80,
         3, 70, 1},
        {"rolling under a block touching its top", makeObject(10, 131, 80, 3), makeObject(98, 100, 54, 1), 131, 80, 3,
         48, 1},
        {"rolling on top of a block", makeObject(10, 112, 88, 3), makeObject(98, 112, 120, 0), 112, 88, 3, 120, 0},
        {"rolling with the block out of range", makeObject(10, 131, 80, 3), makeObject(98, 99, 80, 0), 131, 80, 3, 80,
         0},
        {"stopped, a block lands on it", makeObject(10, 112, 80, 99), makeObject(98, 112, 60, 1), 112, 80, 99, 48, 0},
        {"resting, a block lands on it", makeObject(10, 112, 80, 0), makeObject(98, 112, 60, 1), 112, 80, 0, 48, 1},
    };
    for (const rockBlockCase& item : cases) {
        objectLists stage;
        stage.gimmicks = {item.rock};
        stage.placedObjects = {item.block};
        EXPECT_EQ(stage.resolveContacts(640), -1) << item.name;
        const stageObject& rock = stage.gimmicks[0];
        const stageObject& block = stage.placedObjects[0];
        EXPECT_EQ(rock.x, item.wantRockX) << item.name;
        EXPECT_EQ(rock.y, item.wantRockY) << item.name;
        EXPECT_EQ(rock.left, item.wantRockX - 16.0F) << item.name;
        EXPECT_EQ(static_cast<int>(rock.state), item.wantRockState) << item.name;
        EXPECT_EQ(block.y, item.wantBlockY) << item.name;
        EXPECT_EQ(block.top, item.wantBlockY - 16.0F) << item.name;
        EXPECT_EQ(static_cast<int>(block.state), item.wantBlockState) << item.name;
    }
}

// Floor in row 3, rock in column 8, block placed at x 144. After 97 frames the rock rolls at x
// 176; in each later frame it ends at 176, stopped (99) on even frames and rolling (3) on odd
// ones.
TEST(contactTest, restingBlockHoldsARollingRockBack) {
    stageGrid grid = emptyGrid(20, 5);
    fillRow(grid, 3, 0, 19, 1);
    grid[2][8] = 10;
    objectLists stage;
    stage.build(grid, 0);
    stage.placeObject(static_cast<objectKind>(98), 144.0F, -16.0F, 400.0F);  // lands on the floor at y 80, right edge 160
    const stageObject& rock = stage.gimmicks[0];

    // Touching edges are 32 pixels apart, out of contact range: the rock
    // has to press one pixel into the block before it is stopped.
    for (int i = 1; i <= 97; ++i) frame(stage, grid);
    EXPECT_EQ(stage.placedObjects[0].y, 80.0F);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[0].state), 0);
    EXPECT_EQ(rock.x, 176.0F);
    EXPECT_EQ(static_cast<int>(rock.state), 3);
    for (int i = 98; i <= 110; ++i) {
        frame(stage, grid);
        ASSERT_EQ(rock.x, 176.0F) << i;
        ASSERT_EQ(static_cast<int>(rock.state), i % 2 == 0 ? 99 : 3) << i;
    }
}

struct meteorBlockCase {
    const char* name;
    stageObject meteor;
    stageObject block;
    float wantMeteorY;
    int wantMeteorState;
    float wantBlockY;
    int wantBlockState;
};

// Traced: falling onto a block at y 120 the meteor is set to 88, stopping only if the block rests;
// a block 5 pixels above it at 95 puts the meteor on top at 63; a block falling onto a landed
// meteor is set to 68; a resting block just above stops a falling or waiting meteor where it is. A
// block 40 below or 32 to the side is out of reach.
TEST(contactTest, meteorAgainstPlacedObjects) {
    const meteorBlockCase cases[] = {
        {"falling onto a resting block", makeObject(9, 112, 100, 1), makeObject(98, 112, 120, 0), 88, 99, 120, 0},
        {"falling onto a falling block", makeObject(9, 112, 100, 1), makeObject(98, 112, 120, 1), 88, 1, 120, 1},
        {"block within six pixels above", makeObject(9, 112, 100, 1), makeObject(98, 112, 95, 1), 63, 1, 95, 1},
        {"landed, a block falls onto it", makeObject(9, 112, 100, 99), makeObject(98, 112, 80, 1), 100, 99, 68, 1},
        {"falling under a resting block", makeObject(9, 112, 100, 1), makeObject(98, 112, 80, 0), 100, 99, 80, 0},
        {"waiting above a resting block", makeObject(9, 112, -8, 0), makeObject(98, 112, 16, 0), -8, 99, 16, 0},
        {"falling, block below out of reach", makeObject(9, 112, 100, 1), makeObject(98, 112, 140, 0), 100, 1, 140, 0},
        {"falling, block beside out of range", makeObject(9, 112, 100, 1), makeObject(98, 144, 120, 0), 100, 1, 120, 0},
    };
    for (const meteorBlockCase& item : cases) {
        objectLists stage;
        stage.gimmicks = {item.meteor};
        stage.placedObjects = {item.block};
        EXPECT_EQ(stage.resolveContacts(640), -1) << item.name;
        const stageObject& meteor = stage.gimmicks[0];
        const stageObject& block = stage.placedObjects[0];
        EXPECT_EQ(meteor.y, item.wantMeteorY) << item.name;
        EXPECT_EQ(meteor.bottom, item.wantMeteorY + 16.0F) << item.name;
        EXPECT_EQ(static_cast<int>(meteor.state), item.wantMeteorState) << item.name;
        EXPECT_EQ(block.y, item.wantBlockY) << item.name;
        EXPECT_EQ(static_cast<int>(block.state), item.wantBlockState) << item.name;
    }
}

// Floor in row 4, meteor at column 2 row 0, block placed at x 80; after 30 frames with heroineX 60
// the block rests at y 112 and the meteor stays stopped 32 above it, at 80.
TEST(contactTest, meteorFallingWithABlockEndsOnItForGood) {
    stageGrid grid = emptyGrid(20, 8);
    fillRow(grid, 4, 0, 19, 1);
    grid[0][2] = 9;
    objectLists stage;
    stage.build(grid, 0);
    stage.placeObject(static_cast<objectKind>(98), 80.0F, -16.0F, 112.0F);
    for (int i = 0; i < 30; ++i) frame(stage, grid, 60.0F);
    EXPECT_EQ(stage.placedObjects[0].y, 112.0F);
    EXPECT_EQ(static_cast<int>(stage.placedObjects[0].state), 0);
    EXPECT_EQ(stage.gimmicks[0].y, 80.0F);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[0].state), 99);
}

// A switch already pressed (99) is still reported, so a block resting on it gives its column in
// every call; the switch at 240 stays unpressed until a block is put on it, which makes 7 the
// result.
TEST(contactTest, blockOnASwitchPressesItInEveryPass) {
    objectLists stage;
    stage.gimmicks = {makeObject(12, 112, 80, 0), makeObject(12, 240, 80, 0)};
    stage.placedObjects = {makeObject(98, 112, 80, 0)};
    EXPECT_EQ(stage.resolveContacts(640), 3);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[0].state), 99);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[1].state), 0);
    EXPECT_EQ(stage.resolveContacts(640), 3);

    // The last switch pressed in the call is the one reported.
    stage.placedObjects.push_back(makeObject(98, 240, 80, 0));
    EXPECT_EQ(stage.resolveContacts(640), 7);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[1].state), 99);
}

// The switch at x 700 comes first in the list; with the view ending at 640 handling stops there,
// so even the switch at 112 is not pressed. With 690 the first switch's left edge, 690, is not
// beyond the view, both are pressed, and the later one's column 3 is returned.
TEST(contactTest, contactsEndAtTheFirstGimmickRightOfTheView) {
    objectLists stage;
    stage.gimmicks = {makeObject(12, 700, 80, 0), makeObject(12, 112, 80, 0)};
    stage.placedObjects = {makeObject(98, 112, 80, 0), makeObject(98, 700, 80, 0)};
    EXPECT_EQ(stage.resolveContacts(640), -1);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[0].state), 0);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[1].state), 0);
    EXPECT_EQ(stage.resolveContacts(690), 3);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[0].state), 99);
    EXPECT_EQ(static_cast<int>(stage.gimmicks[1].state), 99);
}

}  // namespace
}  // namespace komorebi
