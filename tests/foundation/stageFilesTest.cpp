/*
 * Tests that stage files are read into grids and drawn. readStageGrid turns comma-separated,
 * CRLF-ended rows into a stageGrid and throws a std::string message for stages that cannot be
 * played, which errorOf catches. terrainKey maps cell codes to picture keys, and drawTerrain draws
 * the codes that have one for a range of columns; its calls are read back from the platform trace
 * through drawnRegions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/stageGrid.h"
#include "play/imageCatalogue.h"
#include "testSupport.h"

namespace komorebi {
namespace {

// Errors arrive as thrown std::string values, so only that type is caught and any other exception
// still fails the test; "(no error)" marks an action that finished normally.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::string& text) {
        return text;
    }
    return "(no error)";
}

// "PATH LEFT TOP SRCX ..." of every region drawn, without the frame number.
std::vector<std::string> drawnRegions(const std::vector<std::string>& lines) {
    std::vector<std::string> regions;
    // Keeps the text after "drawRegion ", which is 11 characters long, so whatever the trace line
    // holds before it, such as the frame number, drops out of the comparison.
    for (const std::string& line : lines) regions.push_back(line.substr(line.find("drawRegion ") + 11));
    return regions;
}

class stageGridTest : public test::worldTest {};

// Each field is read up to its first non-digit: " 7" gives 7, "1x" gives 1, and "" and "ab" give
// 0. The 6 listed fields plus 14 zeros make 20, and the trailing comma adds an empty 21st field
// read as 0, which is why row 0 holds 21 cells.
TEST_F(stageGridTest, fieldsConvertLikeDecimalNumbers) {
    // Row 0: "5", " 7", "1x", "", "ab", " -3", 14 zeros, then a trailing comma.
    std::string row0 = "5, 7,1x,,ab, -3";
    for (int i = 0; i < 14; ++i) row0 += ",0";
    row0 += ",";
    std::string row1 = "1";
    for (int i = 0; i < 20; ++i) row1 += ",2";
    test::writeFile("data/text/map_4", row0 + "\r\n" + row1 + "\r\n");

    const stageGrid grid = readStageGrid(4);

    ASSERT_EQ(grid.size(), 2U);
    ASSERT_EQ(grid[0].size(), 21U);
    const std::vector<std::int32_t> head(grid[0].begin(), grid[0].begin() + 6);
    EXPECT_EQ(head, (std::vector<std::int32_t>{5, 7, 1, 0, 0, -3}));
    EXPECT_EQ(grid[0][20], 0);
    ASSERT_EQ(grid[1].size(), 21U);
    EXPECT_EQ(grid[1][0], 1);
    EXPECT_EQ(grid[1][20], 2);
}

// A last row with no CRLF after it is still read in full, with all 20 of its cells.
TEST_F(stageGridTest, fileWithoutFinalLineEndGivesTheSameRows) {
    std::string row = "0";
    for (int i = 0; i < 19; ++i) row += ",1";
    test::writeFile("data/text/map_1", row + "\r\n" + row);
    const stageGrid grid = readStageGrid(1);
    ASSERT_EQ(grid.size(), 2U);
    EXPECT_EQ(grid[1].size(), 20U);
    EXPECT_EQ(grid[1][19], 1);
}

// Only rows shorter than row 0 are rejected. A longer row keeps its own width, so rows of one grid
// may differ in size.
TEST_F(stageGridTest, rowsLongerThanRowZeroAreKept) {
    test::writeStage(2, {std::vector<int>(20, 1), std::vector<int>(25, 2)});
    const stageGrid grid = readStageGrid(2);
    ASSERT_EQ(grid.size(), 2U);
    EXPECT_EQ(grid[0].size(), 20U);
    EXPECT_EQ(grid[1].size(), 25U);
}

struct badStageCase {
    const char* name;
    std::string bytes;
    std::string error;
};

// Each case rewrites map_5 and expects the exact message. The shortness check names the first row
// that falls short: with 21, 21 and 3 cells it is the third. A 19-cell first row fails the width
// check, and a blank line between rows fails as a bad record. Once every case has thrown, no file
// may still be open.
TEST_F(stageGridTest, rejectsStagesThatCannotBePlayed) {
    auto row = [](int cells) {
        std::string text = "1";
        for (int i = 1; i < cells; ++i) text += ",1";
        return text;
    };
    const badStageCase cases[] = {
        {"no row", "", "data/text/map_5: ステージに行がありません"},
        {"second row short", row(20) + "\r\n" + row(19) + "\r\n",
         "data/text/map_5: 2行目のセル数が1行目より少なくなっています"},
        {"third row short", row(21) + "\r\n" + row(21) + "\r\n" + row(3) + "\r\n",
         "data/text/map_5: 3行目のセル数が1行目より少なくなっています"},
        {"narrow", row(19) + "\r\n" + row(19) + "\r\n", "data/text/map_5: ステージの幅が20マス未満です"},
        {"empty line", row(20) + "\r\n\r\n" + row(20) + "\r\n",
         "data/text/map_5ファイルのレコードの読み込みに失敗しました。"},
    };
    for (const badStageCase& item : cases) {
        test::writeFile("data/text/map_5", item.bytes);
        EXPECT_EQ(errorOf([] { readStageGrid(5); }), item.error) << item.name;
    }
    EXPECT_EQ(platform_->openFileCount(), 0);
}

// map_3 is never written, so the read fails at open, and the message names both the path and the
// "r" mode.
TEST_F(stageGridTest, missingFileReportsTheOpenError) {
    EXPECT_EQ(errorOf([] { readStageGrid(3); }), "data/text/map_3をrでオープンできませんでした。");
}

// Codes 0 to 14 are checked against the table. Code 0, code 6 and every code from 9 to 14 have no
// picture and give nullptr, as do codes outside the table such as -1 and 98.
TEST(stageGridKeys, terrainCodesMapToTheirPictures) {
    const char* const expected[] = {nullptr,     "ground1", "ground2", "fakeGround1", "fakeGround2",
                                    "signStart", nullptr,   "signEnd", "speedUp",     nullptr,
                                    nullptr,     nullptr,   nullptr,   nullptr,       nullptr};
    for (int code = 0; code < 15; ++code) {
        const char* key = terrainKey(code);
        if (expected[code] == nullptr) {
            EXPECT_EQ(key, nullptr) << code;
        } else {
            ASSERT_NE(key, nullptr) << code;
            EXPECT_STREQ(key, expected[code]) << code;
        }
    }
    EXPECT_EQ(terrainKey(-1), nullptr);
    EXPECT_EQ(terrainKey(98), nullptr);
}

class terrainDrawTest : public test::worldTest {
protected:
    // Game data is written and images are registered before the trace is cleared, so later trace
    // reads hold only the calls the test itself makes.
    void SetUp() override {
        test::worldTest::SetUp();
        test::writeGameData();
        registerGamePlayImages(images);
        platform_->clearTrace();
    }
    imageTable images;
};

// Every cell is 32 pixels wide, so column c is drawn at x = c * 32: code 5 in column 4 lands at
// 128, and code 7 in column 6 at 192. Code 6 and codes 9 and above, along with 99 and -1, draw
// nothing, so only seven regions appear.
TEST_F(terrainDrawTest, drawsTerrainCodesOnly) {
    stageGrid grid(2, std::vector<std::int32_t>(20, 0));
    grid[0] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 99, -1, 0, 0, 0, 0};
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
    grid[1] = std::vector<std::int32_t>(30, 1);
    grid[2] = {8, 8};
    grid[15][3] = 1;
    grid[16][3] = 1;

    // With first column 1, end column 22 and a 40-pixel shift, column 1 lands at 32 - 40 = -8 and
    // column 21 at 672 - 40 = 632. Row 2 has cells only in columns 0 and 1, so only column 1 is
    // drawn. Row 15 is drawn at y = 480 and x = 96 - 40 = 56, while row 16 is not drawn.
    drawTerrain(images, grid, 1, 22, 40);

    const std::vector<std::string> regions = drawnRegions(traceOps("drawRegion"));
    // Row 1: columns 1 to 21; row 2: column 1 only; row 15: column 3.
    ASSERT_EQ(regions.size(), 21U + 1U + 1U);
    EXPECT_EQ(regions.front(), "data/graph/gamaMain/object/ground1.png -8 32 0 0 32 32 1 0");
    EXPECT_EQ(regions[20], "data/graph/gamaMain/object/ground1.png 632 32 0 0 32 32 1 0");
    EXPECT_EQ(regions[21], "data/graph/gamaMain/object/fast.png -8 64 0 0 32 32 1 0");
    EXPECT_EQ(regions[22], "data/graph/gamaMain/object/ground1.png 56 480 0 0 32 32 1 0");
}

TEST_F(terrainDrawTest, columnsOutsideTheGridAreSkipped) {
    stageGrid grid(1, std::vector<std::int32_t>(20, 1));
    // Columns -2 and -1 lie outside the grid and are skipped. The -64 shift moves column 0 to x =
    // 0 * 32 + 64 = 64.
    drawTerrain(images, grid, -2, 1, -64);
    const std::vector<std::string> regions = drawnRegions(traceOps("drawRegion"));
    ASSERT_EQ(regions.size(), 1U);
    EXPECT_EQ(regions[0], "data/graph/gamaMain/object/ground1.png 64 0 0 0 32 32 1 0");
}

}  // namespace
}  // namespace komorebi
