// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/imageCatalogue.h"
#include "testSupport.h"
#include "view/stageView.h"

namespace komorebi {
namespace {

// "PATH LEFT TOP SRCX ..." of every region drawn, without the frame number.
std::vector<std::string> drawnRegions(const std::vector<std::string>& lines) {
    // Removes everything up to and including "drawRegion ", which is 11 characters, so only the
    // region text is left.
    std::vector<std::string> regions;
    for (const std::string& line : lines) regions.push_back(line.substr(line.find("drawRegion ") + 11));
    return regions;
}

TEST(terrainKeyTest, terrainCodesMapToTheirPictures) {
    // The index is the cell code. Codes 6 and 9 to 14 have no terrain picture.
    const char* const expected[] = {nullptr,     "ground1", "ground2", "fakeGround1", "fakeGround2",
                                    "signStart", nullptr,   "signEnd", "speedUp",     nullptr,
                                    nullptr,     nullptr,   nullptr,   nullptr,       nullptr};
    for (int code = 0; code < 15; ++code) {
        const char* key = terrainKey(cellCode(code));
        if (expected[code] == nullptr) {
            EXPECT_EQ(key, nullptr) << code;
        } else {
            ASSERT_NE(key, nullptr) << code;
            EXPECT_STREQ(key, expected[code]) << code;
        }
    }
    // Codes outside the table, negative or large, also give no picture.
    EXPECT_EQ(terrainKey(cellCode(-1)), nullptr);
    EXPECT_EQ(terrainKey(cellCode(98)), nullptr);
}

class terrainDrawTest : public test::worldTest {
protected:
    void SetUp() override {
        test::worldTest::SetUp();
        test::writeGameData();
        registerGamePlayImages(images);
        platform_->clearTrace();
    }
    imageTable images;
};

TEST_F(terrainDrawTest, drawsTerrainCodesOnly) {
    stageGrid grid(2, std::vector<std::int32_t>(20, 0));
    // Codes 6, 9 to 14, 99 and -1 draw nothing, which is why the goal picture (code 7, column 6)
    // appears at x 192 with a gap before it.
    grid[0] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 99, -1, 0, 0, 0, 0};
    // Columns 0 to 21 are asked for and the scroll is 0. Columns past the 20-cell row are skipped.
    drawTerrain(images, grid, 0, 21, 0);
    const std::vector<std::string> expected = {
        "data/graph/gamaMain/object/ground1.png 0 0 0 0 32 32 1 0",
        "data/graph/gamaMain/object/ground2.png 32 0 0 0 32 32 1 0",
        "data/graph/gamaMain/object/fake_ground1.png 64 0 0 0 32 32 1 0",
        "data/graph/gamaMain/object/fake_ground2.png 96 0 0 0 32 32 1 0",
        "data/graph/gamaMain/object/start.png 128 0 0 0 32 32 1 0",
        "data/graph/gamaMain/object/goal.png 192 0 0 0 32 32 1 0",
        "data/graph/gamaMain/object/fast.png 224 0 0 0 32 32 1 0",
    };
    EXPECT_EQ(drawnRegions(traceOps("drawRegion")), expected);
}

TEST_F(terrainDrawTest, drawsOnlyTheViewAndRowsAboveSixteen) {
    // 17 rows: row 1 is longer than row 0, row 2 shorter, rows 15 and 16 hold ground.
    stageGrid grid(17, std::vector<std::int32_t>(20, 0));
    // Row 1 is longer than the others, so the column limit, not the row's length, decides what is
    // drawn.
    grid[1] = std::vector<std::int32_t>(30, 1);
    grid[2] = {8, 8};
    grid[15][3] = 1;
    grid[16][3] = 1;

    // The column range is 1 up to but not including 22, and the scroll is 40, so column c is drawn
    // at c * 32 - 40. Column 1 is at -8 and column 21 at 632.
    drawTerrain(images, grid, 1, 22, 40);

    const std::vector<std::string> regions = drawnRegions(traceOps("drawRegion"));
    // Row 1: columns 1 to 21; row 2: column 1 only; row 15: column 3.
    ASSERT_EQ(regions.size(), 21U + 1U + 1U);
    EXPECT_EQ(regions.front(), "data/graph/gamaMain/object/ground1.png -8 32 0 0 32 32 1 0");
    EXPECT_EQ(regions[20], "data/graph/gamaMain/object/ground1.png 632 32 0 0 32 32 1 0");
    EXPECT_EQ(regions[21], "data/graph/gamaMain/object/fast.png -8 64 0 0 32 32 1 0");
    // Row 15 is drawn at top 15 * 32 = 480, with column 3 at 96 - 40 = 56.
    EXPECT_EQ(regions[22], "data/graph/gamaMain/object/ground1.png 56 480 0 0 32 32 1 0");
}

TEST_F(terrainDrawTest, columnsOutsideTheGridAreSkipped) {
    stageGrid grid(1, std::vector<std::int32_t>(20, 1));
    // Columns -2 and -1 are outside the grid, and the end column 1 is excluded. That leaves only
    // column 0, drawn at 0 - (-64) = 64.
    drawTerrain(images, grid, -2, 1, -64);
    const std::vector<std::string> regions = drawnRegions(traceOps("drawRegion"));
    ASSERT_EQ(regions.size(), 1U);
    EXPECT_EQ(regions[0], "data/graph/gamaMain/object/ground1.png 64 0 0 0 32 32 1 0");
}

}  // namespace
}  // namespace komorebi
