#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stageMap.h"
#include "play/imageCatalogue.h"
#include "testSupport.h"

namespace komorebi {
namespace {

const std::string objectDir = "data/graph/gamaMain/object/";
const std::string iconLine = "data/graph/gamaMain/etc/object_icon.png 10 20 0 0 64 32 1 0";

std::string digitLine(int digit) {
    return "data/graph/gamaMain/etc/number" + std::to_string(digit) + ".png 76 20 0 0 16 32 1 0";
}

stageGrid emptyGrid(int columns, int rows) {
    return stageGrid(static_cast<std::size_t>(rows), std::vector<std::int32_t>(static_cast<std::size_t>(columns), 0));
}

class stageDrawTest : public test::worldTest {
protected:
    void SetUp() override {
        test::worldTest::SetUp();
        test::writeGameData();
        registerGamePlayImages(images);
    }

    // One drawing pass; returns its result and leaves its regions in drawn.
    bool drawPass(int viewLeft, int viewRight) {
        platform_->clearTrace();
        const bool result = stage.drawObjects(viewLeft, viewRight);
        drawn.clear();
        for (const std::string& line : traceOps("drawRegion"))
            drawn.push_back(line.substr(line.find("drawRegion ") + 11));
        return result;
    }

    imageTable images;
    stageMap stage{&images};
    std::vector<std::string> drawn;
};

TEST_F(stageDrawTest, stopsAtTheFirstGimmickAtOrRightOfTheViewEdge) {
    stageGrid grid = emptyGrid(23, 3);
    grid[0][19] = 11;  // left 608
    grid[0][20] = 12;  // left 656 until its first update
    grid[1][20] = 11;  // left 640, but listed after the switch
    stage.build(grid, 0);

    const std::string stone = objectDir + "stone.png 598 0 0 0 32 32 1 0";
    EXPECT_FALSE(drawPass(10, 656));
    EXPECT_EQ(drawn, (std::vector<std::string>{stone, iconLine, digitLine(8)}));

    EXPECT_FALSE(drawPass(10, 657));
    EXPECT_EQ(drawn, (std::vector<std::string>{stone, objectDir + "switch_off.png 630 0 0 0 32 32 1 0",
                                               objectDir + "stone.png 630 32 0 0 32 32 1 0", iconLine, digitLine(8)}));
}

TEST_F(stageDrawTest, stoppedRockShowsItsFirstCellAndRollingRocksLoop) {
    stageGrid grid = emptyGrid(6, 3);
    grid[0][1] = 10;
    grid[0][2] = 10;
    grid[0][3] = 10;
    stage.build(grid, 0);
    stage.gimmicks[0].state = 99;
    stage.gimmicks[0].frameCounter = 25;
    stage.gimmicks[1].state = 3;
    stage.gimmicks[1].frameCounter = 9;
    stage.gimmicks[2].state = 3;
    stage.gimmicks[2].frameCounter = 39;

    EXPECT_FALSE(drawPass(0, 640));

    ASSERT_GE(drawn.size(), 3U);
    EXPECT_EQ(drawn[0], objectDir + "rock.png 32 0 0 0 32 32 1 0");
    EXPECT_EQ(drawn[1], objectDir + "rock.png 64 0 32 0 32 32 1 0");
    EXPECT_EQ(drawn[2], objectDir + "rock.png 96 0 96 0 32 32 1 0");
    EXPECT_EQ(stage.gimmicks[0].frameCounter, 1);
    EXPECT_EQ(stage.gimmicks[1].frameCounter, 10);
    EXPECT_EQ(stage.gimmicks[2].frameCounter, 0);  // ended, so it starts over
}

TEST_F(stageDrawTest, pressedSwitchIsNotDrawn) {
    stageGrid grid = emptyGrid(6, 3);
    grid[0][1] = 12;
    grid[0][2] = 12;
    stage.build(grid, 0);
    stage.gimmicks[0].state = 99;

    drawPass(0, 640);

    EXPECT_EQ(drawn,
              (std::vector<std::string>{objectDir + "switch_off.png 64 0 0 0 32 32 1 0", iconLine, digitLine(8)}));
}

TEST_F(stageDrawTest, endOfTheSprungTrapEndsThePassEarly) {
    stageGrid grid = emptyGrid(6, 3);
    grid[0][1] = 13;
    grid[0][2] = 11;
    stage.build(grid, 0);
    stage.placeObject(98, 16.0F, -16.0F, 400.0F);
    stage.triggerGimmick(0);

    for (int pass = 1; pass <= 19; ++pass) {
        ASSERT_FALSE(drawPass(0, 640)) << pass;
        ASSERT_EQ(drawn.size(), 5U) << pass;
    }
    EXPECT_EQ(drawn[0], objectDir + "trap_work.png 32 0 32 0 32 32 1 0");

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
    stage.build(emptyGrid(20, 3), 0);
    stage.placeObject(98, 112.0F, -16.0F, 400.0F);
    stage.placeObject(99, 2000.0F, 50.0F, 400.0F);
    stage.placeObject(98, 16.0F, 100.0F, 400.0F);

    drawPass(100, 740);

    EXPECT_EQ(drawn,
              (std::vector<std::string>{objectDir + "square.png -4 -32 0 0 32 32 1 0",
                                        objectDir + "triangle_rises.png 1884 34 0 0 32 32 1 0",
                                        objectDir + "square.png -100 84 0 0 32 32 1 0", iconLine, digitLine(5)}));

    for (int i = 0; i < 5; ++i) stage.placeObject(98, 16.0F, 100.0F, 400.0F);
    drawPass(100, 740);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), digitLine(0));
}

}  // namespace
}  // namespace komorebi
