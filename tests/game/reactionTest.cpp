// The heroine against placed blocks and gimmicks, one reactions pass at a time.
#include <memory>
#include <string>
#include <vector>

#include "game/boxesOverlap.h"
#include "game/gameMain.h"
#include "game/player.h"
#include "game/stageMap.h"
#include "testSupport.h"

namespace komorebi {
namespace {

struct box {
    float top;
    float bottom;
    float left;
    float right;
};

TEST(boxesOverlapTest, everyEdgeCounts) {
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
        EXPECT_EQ(boxesOverlap(c.b, a), c.overlaps) << c.what << " (swapped)";
    }
}

class reactionTest : public test::worldTest {
protected:
    void SetUp() override {
        worldTest::SetUp();
        stage = std::make_unique<stageMap>(&images);
        context.heroine = &her;
        context.stage = stage.get();
        context.lives = 3;
        context.grid = flatGrid();
        game = std::make_unique<gameMain>(&context);
        game->heroine = &her;
        game->stage = stage.get();
        game->grid = context.grid;
        game->lives = 3;
        game->viewLeft = 0;
        game->viewRight = 640;
        her.grid = context.grid;
        stage->setGrid(context.grid);
        walkAt(100.0F, 304.0F);
    }
    void TearDown() override {
        game.reset();
        worldTest::TearDown();
    }

    static stageGrid flatGrid() {
        stageGrid grid(16, std::vector<std::int32_t>(40, 0));
        for (auto& c : grid[10]) c = 1;
        return grid;
    }

    // Walking, her feet on the ground of row 10 when y is 304.
    void walkAt(float x, float y) {
        her.setAnimation("walk");
        her.x = x;
        her.y = y;
        her.falling = false;
        her.failing = false;
        her.updateBox();
    }

    static stageObject object(int kind, float x, float y, int state) {
        stageObject o;
        o.kind = kind;
        o.x = x;
        o.y = y;
        o.state = state;
        updateObjectBox(o);
        return o;
    }
    void addBlock(int kind, float x, float y, int state = objectState::resting) {
        stage->placedObjects.push_back(object(kind, x, y, state));
    }
    void addGimmick(int kind, float x, float y, int state = objectState::resting, const std::string& key = "") {
        stageObject o = object(kind, x, y, state);
        o.key = key;
        stage->gimmicks.push_back(o);
    }

    imageTable images;
    player her;
    std::unique_ptr<stageMap> stage;
    playContext context;
    std::unique_ptr<gameMain> game;
};

// --- blocks ---

TEST_F(reactionTest, walkingIntoASquareBumps) {
    addBlock(kind::square, 116.0F, 304.0F);  // box x 100..132
    walkAt(95.0F, 304.0F);                   // right edge touches its left edge
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    walkAt(95.5F, 304.0F);
    game->reactToObjects();
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(her.animKey, "bump");
    EXPECT_EQ(her.animCounter, 0);
}

TEST_F(reactionTest, fallingIntoASquareLiftsHerOntoIt) {
    addBlock(kind::square, 116.0F, 304.0F);
    walkAt(97.0F, 300.0F);
    her.falling = true;
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.falling);
    EXPECT_FLOAT_EQ(her.bottom, 288.0F);
    EXPECT_FLOAT_EQ(her.y, 272.0F);
}

TEST_F(reactionTest, fallingSheSinksIntoASquareUntilHerCentreIsBelowItsTop) {
    addBlock(kind::square, 116.0F, 304.0F);  // top 288
    walkAt(97.0F, 280.0F);                   // feet 296, centre above the top
    her.falling = true;
    game->reactToObjects();
    EXPECT_TRUE(her.falling);
    EXPECT_FLOAT_EQ(her.y, 280.0F);
}

TEST_F(reactionTest, squareTopExactlyAtHerFeetHoldsHer) {
    const struct {
        float blockY;
        bool holds;
    } cases[] = {{336.0F, true}, {337.0F, false}, {336.5F, false}};
    for (const auto& c : cases) {
        stage->placedObjects.clear();
        addBlock(kind::square, 100.0F, c.blockY);
        walkAt(100.0F, 304.0F);  // feet at 320
        her.falling = true;
        game->reactToObjects();
        EXPECT_EQ(her.falling, !c.holds) << c.blockY;
        EXPECT_FLOAT_EQ(her.y, 304.0F) << c.blockY;
        EXPECT_FALSE(her.failing) << c.blockY;
    }
}

TEST_F(reactionTest, blockAcrossHerTopEdgeCrushes) {
    const struct {
        const char* what;
        int kind;
        float blockX;
        int state;
        bool crushes;
    } cases[] = {
        {"square ahead", kind::square, 110.0F, objectState::resting, true},
        {"square behind", kind::square, 90.0F, objectState::resting, true},
        {"covered triangle ahead", kind::coveredTriangle, 110.0F, objectState::resting, true},
        {"resting triangle ahead", kind::triangle, 110.0F, objectState::resting, false},
        {"resting triangle at her centre", kind::triangle, 100.0F, objectState::resting, true},
        {"resting triangle behind", kind::triangle, 90.0F, objectState::resting, true},
        {"falling triangle ahead", kind::triangle, 110.0F, objectState::falling, true},
    };
    for (const auto& c : cases) {
        stage->placedObjects.clear();
        addBlock(c.kind, c.blockX, 280.0F, c.state);  // box y 264..296, her top 288
        walkAt(100.0F, 304.0F);
        game->reactToObjects();
        EXPECT_EQ(her.failing, c.crushes) << c.what;
        if (c.crushes) {
            EXPECT_EQ(her.animKey, "crush") << c.what;
        }
    }
}

TEST_F(reactionTest, squareAheadAtHeadHeightSparesHerOnATriangle) {
    addBlock(kind::triangle, 100.0F, 304.0F);  // she is on it
    addBlock(kind::square, 110.0F, 280.0F);
    walkAt(100.0F, 300.0F);
    game->reactToObjects();
    EXPECT_TRUE(her.onTriangle);
    EXPECT_FALSE(her.failing);
}

TEST_F(reactionTest, triangleLiftsHerHalfAPixelPerFrame) {
    addBlock(kind::triangle, 116.0F, 304.0F);  // ramp from x 100 (foot 320) to x 132
    walkAt(100.0F, 304.0F);
    float lastY = her.y;
    for (int frame = 1; frame <= 64; ++frame) {
        her.moveStep();
        game->reactToObjects();
        ASSERT_FALSE(her.failing) << frame;
        EXPECT_TRUE(her.onTriangle);
        EXPECT_FALSE(her.falling);
        EXPECT_FLOAT_EQ(her.y, lastY - 0.5F) << frame;
        lastY = her.y;
    }
    EXPECT_FLOAT_EQ(her.x, 132.0F);
    EXPECT_FLOAT_EQ(her.bottom, 288.0F);  // 32 pixels higher at the right edge
}

TEST_F(reactionTest, triangleCarryingATriangleIsASquare) {
    for (int blockKind : {kind::triangle, kind::coveredTriangle}) {
        stage->placedObjects.clear();
        addBlock(blockKind, 116.0F, 304.0F);
        walkAt(95.5F, 304.0F);
        game->reactToObjects();
        EXPECT_EQ(her.failing, blockKind == kind::coveredTriangle) << blockKind;
        EXPECT_EQ(her.onTriangle, blockKind == kind::triangle) << blockKind;
    }
}

TEST_F(reactionTest, blocksFarFromHerCentreAreIgnored) {
    // A wide-boxed block whose centre is 33 pixels away: overlapping, yet not near.
    stageObject wide = object(kind::square, 133.5F, 304.0F, objectState::resting);
    wide.left = 90.0F;
    stage->placedObjects.push_back(wide);
    walkAt(100.0F, 304.0F);
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    stage->placedObjects[0].x = 132.9F;  // trunc(-32.9) is -32: near
    game->reactToObjects();
    EXPECT_TRUE(her.failing);
}

TEST_F(reactionTest, failureOnABlockEndsThePass) {
    addBlock(kind::square, 116.0F, 304.0F);
    addGimmick(kind::centreSign, 96.0F, 304.0F, objectState::resting, "signCenter");
    her.onGimmick = true;
    walkAt(95.5F, 304.0F);
    game->reactToObjects();
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(game->lives, 3);
    EXPECT_EQ(stage->gimmicks[0].state, objectState::resting);
    EXPECT_TRUE(her.onGimmick);  // the gimmick loop never started
}

// --- gimmicks ---

TEST_F(reactionTest, centreSignCountsOnceAndRecordsTheCheckpoint) {
    addGimmick(kind::centreSign, 112.0F, 304.0F, objectState::resting, "signCenter");  // box x 96..128
    walkAt(91.5F, 304.0F);                                                             // right edge 96.5
    game->reactToObjects();
    EXPECT_EQ(game->lives, 4);
    EXPECT_EQ(context.lives, 4);
    EXPECT_EQ(game->checkpointX, 96);
    EXPECT_EQ(stage->gimmicks[0].state, objectState::finished);
    EXPECT_FALSE(her.failing);
    walkAt(100.0F, 304.0F);
    game->reactToObjects();
    EXPECT_EQ(game->lives, 4);
    EXPECT_EQ(context.lives, 4);
    EXPECT_EQ(game->checkpointX, 96);
}

TEST_F(reactionTest, fallingMeteorCrushes) {
    const struct {
        float meteorY;
        int state;
        bool crushes;
    } cases[] = {
        {320.0F, objectState::falling, true},   // top 304: level with her centre
        {321.0F, objectState::falling, false},  // overlaps her legs only
        {280.0F, objectState::falling, true},
        {280.0F, objectState::finished, false},  // a landed meteor lets her pass
    };
    for (const auto& c : cases) {
        stage->gimmicks.clear();
        addGimmick(kind::meteo, 100.0F, c.meteorY, c.state, "meteo");
        walkAt(100.0F, 304.0F);
        game->reactToObjects();
        EXPECT_EQ(her.failing, c.crushes) << c.meteorY << " " << c.state;
        if (c.crushes) {
            EXPECT_EQ(her.animKey, "crush");
        }
        EXPECT_FLOAT_EQ(her.y, 304.0F);
        EXPECT_FALSE(her.onGimmick);
    }
}

TEST_F(reactionTest, waitingMeteorIsAnObstacleOrAFloor) {
    // Behind her at her centre height: she bumps.
    addGimmick(kind::meteo, 90.0F, 304.0F, objectState::resting, "meteo");
    walkAt(100.0F, 304.0F);
    game->reactToObjects();
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(her.animKey, "bump");

    // Below her feet: she stands on it.
    stage->gimmicks.clear();
    addGimmick(kind::meteo, 100.0F, 330.0F, objectState::resting, "meteo");
    walkAt(100.0F, 304.0F);
    her.falling = true;
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.falling);
    EXPECT_TRUE(her.onGimmick);
    EXPECT_FLOAT_EQ(her.bottom, 314.0F);
}

TEST_F(reactionTest, rockTopLevelWithHerFeetCarriesHer) {
    addGimmick(kind::rock, 100.0F, 336.0F, objectState::rollingLeft, "rock");  // top 320
    walkAt(100.0F, 304.0F);
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_TRUE(her.onGimmick);
    EXPECT_FLOAT_EQ(her.y, 304.0F);
}

TEST_F(reactionTest, rockMetWhileWalkingIsACollision) {
    for (float rockY : {335.0F, 335.5F, 304.0F}) {
        stage->gimmicks.clear();
        addGimmick(kind::rock, 116.0F, rockY, objectState::rollingLeft, "rock");  // left 100
        walkAt(97.0F, 304.0F);                                                    // right 102
        game->reactToObjects();
        EXPECT_TRUE(her.failing) << rockY;
        EXPECT_EQ(her.animKey, "collision") << rockY;
        EXPECT_FLOAT_EQ(her.right, 100.0F) << rockY;  // pushed back against it
        EXPECT_FLOAT_EQ(her.x, 95.0F) << rockY;
        EXPECT_EQ(stage->gimmicks[0].state, objectState::finished) << rockY;
    }
}

TEST_F(reactionTest, fallingOntoARockLandsOnIt) {
    addGimmick(kind::rock, 100.0F, 330.0F, objectState::rollingLeft, "rock");  // top 314
    walkAt(100.0F, 304.0F);
    her.falling = true;
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.falling);
    EXPECT_TRUE(her.onGimmick);
    EXPECT_FLOAT_EQ(her.bottom, 314.0F);
}

TEST_F(reactionTest, onATriangleARockAheadIsNoCollision) {
    addBlock(kind::triangle, 100.0F, 304.0F);
    // The ramp lifts her feet to 304; the rock's top is 2 pixels higher.
    addGimmick(kind::rock, 110.0F, 318.0F, objectState::rollingLeft, "rock");  // left 94, top 302
    walkAt(100.0F, 300.0F);
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_TRUE(her.onGimmick);
    EXPECT_FLOAT_EQ(her.bottom, 302.0F);

    stage->gimmicks.clear();
    addGimmick(kind::rock, 120.0F, 318.0F, objectState::rollingLeft, "rock");  // left 104 > her x
    walkAt(100.0F, 300.0F);
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_FALSE(her.onGimmick);
}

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
        stage->gimmicks.clear();
        stage->placedObjects.clear();
        addGimmick(kind::stone, 112.0F, 304.0F, objectState::resting, "stone");  // box x 96..100, y 315..320
        if (c.onTriangle) addBlock(kind::triangle, 100.0F, 320.0F);
        walkAt(92.0F, 304.0F);
        her.falling = c.falling;
        game->reactToObjects();
        EXPECT_EQ(her.failing, c.fails) << c.what;
        if (c.fails) {
            EXPECT_EQ(her.animKey, "fall") << c.what;
        }
    }
}

TEST_F(reactionTest, trapSpringsOnceHerCentrePassesItsCentre) {
    addGimmick(kind::trap, 112.0F, 304.0F, objectState::resting, "trap");  // box x 111..113
    walkAt(112.0F, 304.0F);
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_EQ(stage->gimmicks[0].key, "trap");
    walkAt(112.5F, 304.0F);
    game->reactToObjects();
    EXPECT_TRUE(her.failing);
    EXPECT_EQ(her.animKey, "trap_reaction");
    EXPECT_EQ(stage->gimmicks[0].key, "trapAnim");
    EXPECT_EQ(stage->gimmicks[0].state, objectState::finished);
}

TEST_F(reactionTest, gimmickLoopStopsAtTheFirstOneBeyondTheView) {
    addGimmick(kind::stone, 700.0F, 304.0F, objectState::resting, "stone");
    addGimmick(kind::stone, 112.0F, 304.0F, objectState::resting, "stone");
    walkAt(92.0F, 304.0F);
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    game->viewRight = 700;  // now the far stone is in view
    game->reactToObjects();
    EXPECT_TRUE(her.failing);
}

TEST_F(reactionTest, switchRewritesEveryWorkingGridButThePristineOne) {
    game->gimmicks = {{"7", {1, 9, 5}}, {"07", {2, 10, 5}}, {"7", {8, 11, 5}}, {"17", {1, 12, 5}}};
    addGimmick(kind::switchKind, 240.0F, 304.0F, objectState::resting, "switch");  // column 7, box x 230..249
    walkAt(226.0F, 304.0F);
    const stageGrid pristine = context.grid;
    game->reactToObjects();
    EXPECT_FALSE(her.failing);
    EXPECT_EQ(stage->gimmicks[0].state, objectState::finished);
    EXPECT_EQ(game->grid[5][9], 1);
    EXPECT_EQ(game->grid[5][11], 8);
    EXPECT_EQ(game->grid[5][10], 0);  // "07" is not column 7
    EXPECT_EQ(game->grid[5][12], 0);
    EXPECT_EQ(her.grid, game->grid);
    EXPECT_EQ(stage->grid, game->grid);
    EXPECT_EQ(context.grid, pristine);

    // A pressed switch does not act again on her.
    game->grid[5][9] = 0;
    game->reactToObjects();
    EXPECT_EQ(game->grid[5][9], 0);
}

TEST_F(reactionTest, laterActionOnTheSameCellWins) {
    game->gimmicks = {{"3", {1, 4, 2}}, {"3", {8, 4, 2}}};
    game->applyGimmick(3);
    EXPECT_EQ(game->grid[2][4], 8);
}

TEST_F(reactionTest, switchActionsOutsideTheGridAreSkipped) {
    game->gimmicks = {{"3", {1, -1, 2}}, {"3", {1, 4, -1}}, {"3", {1, 40, 2}}, {"3", {1, 4, 16}}, {"3", {2, 4, 2}}};
    const stageGrid before = game->grid;
    game->applyGimmick(3);
    stageGrid expected = before;
    expected[2][4] = 2;
    EXPECT_EQ(game->grid, expected);
    EXPECT_EQ(her.grid, expected);
}

TEST_F(reactionTest, switchWithoutActionsChangesNothing) {
    game->gimmicks = {{"4", {1, 9, 5}}};
    addGimmick(kind::switchKind, 240.0F, 304.0F, objectState::resting, "switch");
    walkAt(226.0F, 304.0F);
    const stageGrid before = game->grid;
    game->reactToObjects();
    EXPECT_EQ(game->grid, before);
    EXPECT_EQ(stage->gimmicks[0].state, objectState::finished);
}

}  // namespace
}  // namespace komorebi
